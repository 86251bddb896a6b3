#pragma once
// A circle in the plane z = 0: a sphere cut by that plane is the circle, so 2D casts and trigger
// contacts run in the same world as 3D ones.

#include "engine/physics/components/Collider.h"

namespace engine {

class PlanarCircleCollider final : public ColliderOf<PlanarCircleCollider> {
 public:
  float radius = 0.5f;

 protected:
  bool MakeShape(Vec3 scale, PhysicsShape& shape) const override;
};

}  // namespace engine
