#pragma once
// A box of full extents `size` around `center`, in the node's frame and scale.

#include "engine/physics/components/Collider.h"

namespace engine {

class BoxCollider final : public ColliderOf<BoxCollider> {
 public:
  Vec3 size{1.0f, 1.0f, 1.0f};

 protected:
  bool MakeShape(Vec3 scale, PhysicsShape& shape) const override;
};

}  // namespace engine
