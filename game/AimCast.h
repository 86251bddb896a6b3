#pragma once
// The crosshair's sphere cast, made once a frame for any one ray. The punch and the crosshair's
// animation both cast through the crosshair each frame; while the camera holds still between their
// hooks the two rays are the same and the second asks the first's answer. A different ray (the
// camera turned, the crosshair moved) is cast afresh.
//
// Within a frame the physics world moves only in its fixed steps, which come before the hooks, so
// an answer holds for the rest of the frame unless a collider was made or removed meanwhile (the
// collider count changes) or the collider hit was switched off; both are checked.

#include <cstdint>

#include "engine/camera/Ray.h"
#include "engine/object/Handle.h"
#include "engine/physics/components/RayHit.h"

namespace engine {
class Collider;
class Engine;
}  // namespace engine

class AimCast {
 public:
  // The nearest hit of a sphere of `radius` along the ray up to `distance` on the layers of `mask`;
  // false (and `hit` untouched) on a miss or without a physics service.
  bool Cast(const engine::Engine& engine, const engine::Ray& ray, float radius, float distance, uint32_t mask,
            engine::RayHit& hit);

  // Casts sent to the physics world, answers reused not counted.
  uint64_t CastsMade() const { return castsMade_; }

 private:
  bool Holds(const engine::Engine& engine, const engine::Ray& ray, float radius, float distance, uint32_t mask,
             int colliders) const;

  bool cached_ = false;
  uint64_t frame_ = 0;
  engine::Ray ray_;
  float radius_ = 0.0f;
  float distance_ = 0.0f;
  uint32_t mask_ = 0;
  int colliders_ = 0;
  bool found_ = false;
  engine::RayHit hit_;
  engine::Ref<engine::Collider> collider_;  // the hit's collider, read as gone once destroyed
  uint64_t castsMade_ = 0;
};
