#pragma once
// A triangle mesh in the node's frame and scale. Always a static body, even with a PhysicsBody on
// the object: a moved node teleports it. For level geometry.
//
// The triangles come from, in this order: a mesh set with SetSharedMesh; the collider's own
// `vertices` and `triangles` (three vertex indices each); the mesh of a StaticMesh on the object.
// They are read when the body is made; after changing them, call Rebuild.

#include <memory>
#include <vector>

#include "engine/physics/components/Collider.h"

namespace engine {

class Mesh;

class MeshCollider final : public ColliderOf<MeshCollider> {
 public:
  std::vector<Vec3> vertices;
  std::vector<int> triangles;

  const std::shared_ptr<const Mesh>& SharedMesh() const { return mesh_; }
  void SetSharedMesh(std::shared_ptr<const Mesh> mesh);

 protected:
  bool MakeShape(Vec3 scale, PhysicsShape& shape) const override;
  bool StaysStatic() const override { return true; }

 private:
  std::shared_ptr<const Mesh> mesh_;
};

}  // namespace engine
