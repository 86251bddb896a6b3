#pragma once
// A triangle mesh in the node's frame and scale (three vertex indices per triangle). Always a
// static body, even with a Rigidbody on the object: a moved node teleports it. For level geometry.

#include <vector>

#include "engine/physics/components/Collider.h"

namespace engine {

class MeshCollider final : public ColliderOf<MeshCollider> {
 public:
  std::vector<Vec3> vertices;
  std::vector<int> triangles;

 protected:
  bool MakeShape(Vec3 scale, PhysicsShape& shape) const override;
  bool StaysStatic() const override { return true; }
};

}  // namespace engine
