#pragma once
// Punching: while a finger is held, aims through the fixed crosshair at a fightable enemy and
// throws an ordinary punch or, at an enemy with one hit of health left, the finishing power punch.
// A glove's contact (reported by GlovesTriggerEvent) resolves the hit on the enemy last aimed at:
// damage, softening of the struck muscle, the skin ripple and the knock-back. Punch routines never
// deal damage themselves.

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "engine/callback/EventList.h"
#include "engine/curve/Curve.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/object/NodeRef.h"
#include "engine/physics/components/RayHit.h"
#include "engine/routine/FrameRoutine.h"
#include "game/AimCast.h"

namespace engine {
class Camera;
class Collider;
struct ContactPoint;
}  // namespace engine

class MeshDeformer;
class NPCMoveTowards;

class TouchToShoot final : public engine::ComponentOf<TouchToShoot> {
 public:
  static inline engine::Ref<TouchToShoot> Instance;

  static constexpr float kAimRadius = 0.1f;
  static constexpr float kAimDistance = 100.0f;
  static constexpr float kPunchReach = 6.0f;  // an enemy this far or farther is not punched
  static constexpr float kHoldThreshold = 1e-4f;
  static constexpr float kPowerKnockBackScale = 1.6f;

  struct HandleIdHash {
    std::size_t operator()(engine::HandleId id) const noexcept {
      return (static_cast<std::size_t>(id.index) << 20) ^ id.generation;
    }
  };
  // Keyed by the collider's handle, so a destroyed collider's entry can never match a new one.
  using DeformerMap = std::unordered_map<engine::HandleId, engine::Ref<MeshDeformer>, HandleIdHash>;

  // What the aim step knows about the hit under the crosshair.
  struct AimFacts {
    bool taggedNPC = false;
    bool hasEnemy = false;  // the collider's root carries an NPCMoveTowards
    bool enemyAlive = false;
    bool enemyArrived = false;
    float distanceToPlayer = 0.0f;
    bool punchInProgress = false;
  };
  static bool AcceptsAim(const AimFacts& facts);

  DeformerMap meshDeformerColliderDictionary;
  engine::Ref<engine::Camera> mainCamera;
  uint32_t rayLayer = 0;
  float hitForce = 0.0f;
  int totalCounter = 0;
  engine::EventList<> OnNPCFinishEvent;
  engine::EventList<> OnLevelCompleteEvent;
  engine::Curve curveForSlowMotionOnHit;
  engine::Ref<engine::Collider> hitCollider;
  engine::RayHit pubRayHit;
  engine::NodeRef rootHitColliderTrans;
  float currentHitDistance = 0.0f;
  engine::NodeRef crosshairTrans;  // screen-space element, position in pixels
  bool isCallPunch = false;
  int hitCounter = 0;
  float hitDamage = 0.0f;
  float hitActivationTimer = 0.0f;
  bool isPerfectPowerup = false;
  engine::EventList<> OnDiedEvent;  // once per power punch; bound to the HUD's death counter
  float force = 10.0f;
  float forceOffset = 0.1f;
  float forceRadius = 0.0f;
  float forcePower = 0.0f;
  bool checkRaycast = false;
  bool isStillRaycasting = false;
  bool isPerfectPlaying = false;

  // The collider map: false (and nothing added) when the collider is already claimed.
  bool AddDeformer(engine::Collider& collider, MeshDeformer& deformer);
  MeshDeformer* FindDeformer(const engine::Collider* collider) const;

  // The aim's sphere cast from a camera through a screen point, on rayLayer. The punch and the
  // crosshair both come here, so a frame whose two rays agree casts once.
  bool AimThroughScreenPoint(const engine::Camera& camera, engine::Vec3 screen, engine::RayHit& hit);
  const AimCast& Aim() const { return aimCast; }

  void GlovesTriggerTemp(const engine::ContactPoint& c);
  void SetCurrentSelectedEnemy(const engine::RayHit& hitInfo);
  void PunchFalse() { isCallPunch = false; }

  void OnCreate() override;
  void OnUpdate() override;

 private:
  // The enemy under the hit when the aim step may punch it, else null.
  NPCMoveTowards* FightableEnemy(const engine::RayHit& hit) const;
  NPCMoveTowards* AimedEnemy() const;
  void OnPunchIntervalEnd();
  void OnPowerPunchEnd();
  // A power punch over without a contact: disarm it and give the look back.
  void ThawAfterMissedPowerPunch();
  engine::FrameRoutine PunchRoutine(engine::RayHit hit);
  engine::FrameRoutine PowerPunchRoutine();
  engine::FrameRoutine PowerPunchEffectRoutine();

  AimCast aimCast;
};
