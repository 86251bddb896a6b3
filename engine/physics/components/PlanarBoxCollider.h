#pragma once
// A rectangle in the plane z = 0 for the flat parts of a game (coins on a screen, decals): a box of
// `size` (x, y) and one unit deep, so 2D casts and trigger contacts run in the same world.

#include "engine/math/Vec2.h"
#include "engine/physics/components/Collider.h"

namespace engine {

class PlanarBoxCollider final : public ColliderOf<PlanarBoxCollider> {
 public:
  Vec2 size{1.0f, 1.0f};

 protected:
  bool MakeShape(Vec3 scale, PhysicsShape& shape) const override;
};

}  // namespace engine
