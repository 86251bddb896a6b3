/*
 * Answers a sphere cast from the stored result while Holds accepts it, and otherwise asks Physics
 * and stores the outcome, hit or miss, with the inputs, frame and collider count it depends on.
 */
#include "game/AimCast.h"

#include "engine/core/Engine.h"
#include "engine/physics/components/Collider.h"
#include "engine/physics/components/Physics.h"

bool AimCast::Holds(const engine::Engine& engine, const engine::Ray& ray, float radius, float distance,
                    uint32_t mask, int colliders) const {
  if (!cached_ || frame_ != engine.GetTime().FrameCount() || colliders_ != colliders) return false;
  if (!(ray_.origin == ray.origin && ray_.direction == ray.direction && radius_ == radius &&
        distance_ == distance && mask_ == mask))
    return false;
  // A stored miss has no collider to check; going on would find collider_ null and cast again.
  if (!found_) return true;
  // Catches the hit collider being destroyed while another is made in the same frame, say 5 to 4
  // to 5, which the count misses.
  const engine::Collider* c = collider_.Get();
  return c && c->IsActiveAndEnabled();
}

bool AimCast::Cast(const engine::Engine& engine, const engine::Ray& ray, float radius, float distance, uint32_t mask,
                   engine::RayHit& hit) {
  const engine::Physics* physics = engine::Physics::Of(engine);
  if (!physics) return false;
  const int colliders = physics->ColliderCount();
  if (!Holds(engine, ray, radius, distance, mask, colliders)) {
    ++castsMade_;
    engine::RayHit fresh;
    found_ = physics->SphereCast(ray.origin, radius, ray.direction, fresh, distance, mask);
    cached_ = true;
    frame_ = engine.GetTime().FrameCount();
    ray_ = ray;
    radius_ = radius;
    distance_ = distance;
    mask_ = mask;
    colliders_ = colliders;
    hit_ = fresh;
    collider_ = fresh.collider;
  }
  if (!found_) return false;
  hit = hit_;
  return true;
}
