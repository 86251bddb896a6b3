#pragma once
// A sphere around `center`; its radius grows with the largest axis of the node's world scale.

#include "engine/physics/components/Collider.h"

namespace engine {

class SphereCollider final : public ColliderOf<SphereCollider> {
 public:
  float radius = 0.5f;

 protected:
  bool MakeShape(Vec3 scale, PhysicsShape& shape) const override;
};

}  // namespace engine
