// Ray and sphere casts of PhysicsWorld.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <cmath>

#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/PhysicsWorldState.h"
#include "engine/physics/detail/ShapeOverlap.h"

namespace engine {
namespace {

using detail::FromBt;
using detail::ToBt;

// Far enough for any level; keeps the broadphase ray finite when asked for an endless cast.
constexpr float kMaxCastDistance = 1.0e5f;

// The layer in user index 2 is used as a bit number, so it has to lie within 0 to 31: layer 3
// against mask 8 gives 8 >> 3 & 1 = 1 and passes.
bool PassesMask(const btCollisionObject& object, uint32_t layerMask, QueryTriggers triggers) {
  if ((layerMask >> object.getUserIndex2() & 1u) == 0) return false;
  // An object without contact response counts as a trigger, which only Collide lets through.
  return triggers == QueryTriggers::Collide || object.hasContactResponse();
}

struct RayCallback final : btCollisionWorld::ClosestRayResultCallback {
  RayCallback(const btVector3& from, const btVector3& to, uint32_t mask, QueryTriggers triggers)
      : ClosestRayResultCallback(from, to), layerMask(mask), queryTriggers(triggers) {
    // The exact cast: the default one is off by up to a collision margin on curved shapes.
    m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  // Replaces Bullet's own group and mask test, so the layer mask alone decides along with the
  // trigger rule. A body that contains the ray's start is skipped, and the ray can go on to hit
  // what lies beyond it.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return PassesMask(object, layerMask, queryTriggers) && !detail::ContainsPoint(object, m_rayFromWorld);
  }
  uint32_t layerMask;
  QueryTriggers queryTriggers;
};

struct SweepCallback final : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const btVector3& from, const btVector3& to, btScalar r, uint32_t mask, QueryTriggers triggers)
      : ClosestConvexResultCallback(from, to), radius(r), layerMask(mask), queryTriggers(triggers) {}
  // The same filter for the sweep, where a body the sphere already overlaps at its start is left
  // out instead of being reported at distance 0.
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const auto& object = *static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return PassesMask(object, layerMask, queryTriggers) && !detail::OverlapsSphere(object, m_convexFromWorld, radius);
  }
  btScalar radius;
  uint32_t layerMask;
  QueryTriggers queryTriggers;
};

// Unit direction and usable length, or false when the cast cannot go anywhere.
bool CastSpan(Vec3 origin, Vec3& direction, float& maxDistance) {
  const bool finite = std::isfinite(origin.x) && std::isfinite(origin.y) && std::isfinite(origin.z);
  // Normalised in the caller's variable, so that direction * maxDistance has length maxDistance
  // and a hit fraction converts straight to world units.
  direction = direction.Normalized();
  // Written as a negated comparison so that a NaN distance is refused along with zero and negative
  // ones.
  if (!finite || direction.SqrMagnitude() == 0.0f || !(maxDistance > 0.0f)) return false;
  // The clamped length goes back to the caller, which must scale the hit fraction by this value
  // and not by the one it was given. Infinity ends up here too.
  if (maxDistance > kMaxCastDistance) maxDistance = kMaxCastDistance;
  return true;
}

// Turns a Bullet hit into the public result. The object's user index is its slot in s.bodies, so
// only objects that carry a valid slot may reach this.
RaycastResult MakeResult(const detail::PhysicsWorldState& s, const btCollisionObject& object, const btVector3& point,
                         const btVector3& normal, float distance) {
  const auto index = static_cast<uint32_t>(object.getUserIndex());
  RaycastResult hit;
  hit.body = s.IdOf(index);
  hit.userValue = s.bodies[index].userValue;
  hit.point = FromBt(point);
  hit.normal = FromBt(normal).Normalized();
  hit.distance = distance;
  return hit;
}

}  // namespace

std::optional<RaycastResult> PhysicsWorld::RayCast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                                   QueryTriggers triggers) const {
  if (!CastSpan(origin, direction, maxDistance)) return std::nullopt;
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + direction * maxDistance);
  RayCallback callback(from, to, layerMask, triggers);
  state_->world.rayTest(from, to, callback);
  if (!callback.hasHit()) return std::nullopt;
  // The fraction runs over the clamped length: an endless cast is 100000 long, so a hit at
  // fraction 0.0001 reports distance 10.
  return MakeResult(*state_, *callback.m_collisionObject, callback.m_hitPointWorld, callback.m_hitNormalWorld,
                    callback.m_closestHitFraction * maxDistance);
}

std::optional<RaycastResult> PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                                      uint32_t layerMask, QueryTriggers triggers) const {
  // The negated test catches NaN as well as negative radii; infinity needs the second check.
  if (!(radius >= 0.0f) || !std::isfinite(radius)) {
    Log::Warning("PhysicsWorld: a sphere cast needs a radius of at least 0");
    return std::nullopt;
  }
  // A sphere of no size is a ray, so it takes the ray path with that path's start-inside rule.
  if (radius == 0.0f) return RayCast(origin, direction, maxDistance, layerMask, triggers);
  if (!CastSpan(origin, direction, maxDistance)) return std::nullopt;
  const btVector3 from = ToBt(origin);
  const btVector3 to = ToBt(origin + direction * maxDistance);
  const btSphereShape sphere(radius);
  SweepCallback callback(from, to, radius, layerMask, triggers);
  const btQuaternion identity = btQuaternion::getIdentity();
  // Both ends share the identity rotation, which makes the sweep a pure translation. The sphere
  // lives on the stack and is needed only during this call.
  state_->world.convexSweepTest(&sphere, btTransform(identity, from), btTransform(identity, to), callback);
  if (!callback.hasHit() || !callback.m_hitCollisionObject) return std::nullopt;
  // The distance is the travel of the sphere's centre, while the point is the contact on the body,
  // so the two differ by more than rounding.
  return MakeResult(*state_, *callback.m_hitCollisionObject, callback.m_hitPointWorld, callback.m_hitNormalWorld,
                    callback.m_closestHitFraction * maxDistance);
}

}  // namespace engine
