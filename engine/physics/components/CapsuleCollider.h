#pragma once
// A capsule along the node's y axis around `center`: `height` is the whole length, both caps
// included. The radius follows the larger of the x and z scales, the height the y scale.

#include "engine/physics/components/Collider.h"

namespace engine {

class CapsuleCollider final : public ColliderOf<CapsuleCollider> {
 public:
  float radius = 0.5f;
  float height = 2.0f;

 protected:
  bool MakeShape(Vec3 scale, PhysicsShape& shape) const override;
};

}  // namespace engine
