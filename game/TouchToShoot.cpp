/*
 * Turns a held pointer into punches on the enemy under the crosshair, and glove contacts into
 * damage. An accepted aim sets isCallPunch and starts the normal or the power punch routine; the
 * flag bars further aims until the gloves' callback clears it. Contacts arrive separately and act
 * on the collider selected by the last accepted aim. isPerfectPowerup marks a power punch under
 * way and isPerfectPlaying the effect that a contact starts. Between them these two flags decide
 * whether the punch's end or the effect routine gives the player's look control back.
 */
#include "game/TouchToShoot.h"

#include <cmath>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/callback/Callback.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/math/Vec3.h"
#include "engine/object/SceneNode.h"
#include "engine/object/SceneObject.h"
#include "engine/object/SingleInstance.h"
#include "engine/physics/ContactEvent.h"
#include "engine/physics/components/Collider.h"
#include "engine/physics/components/PhysicsBody.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/Gameplay.h"
#include "game/InputSystemForPlayer.h"
#include "game/MeshDeformer.h"
#include "game/NPCBehaviour.h"
#include "game/NPCMoveTowards.h"
#include "game/PlayerController.h"
#include "game/UIManager.h"
#include "gameplay/TimeController.h"

namespace {

using com::orvane::gameplay::TimeController;

constexpr float kHitPoseDelay = 0.16f;
constexpr float kHitExpressionDelay = 0.1f;
constexpr float kPowerStepSeconds = 0.1f;
constexpr float kSlowMotionSeconds = 0.5f;
constexpr float kSlowMotionFactor = 0.2f;

// The spherical blend halfway between two unit directions.
engine::Vec3 Halfway(engine::Vec3 a, engine::Vec3 b) {
  const engine::Vec3 sum = a + b;
  // Perpendicular unit vectors (1, 0, 0) and (0, 1, 0) sum to (1, 1, 0) and give about (0.71,
  // 0.71, 0). The threshold keeps a near-zero sum from being normalized.
  if (sum.SqrMagnitude() > 1e-12f) return sum.Normalized();
  // Opposite directions: any perpendicular is halfway along some arc.
  engine::Vec3 side = engine::Vec3::Cross(a, engine::Vec3::Up());
  // A direction parallel to up has a zero cross product with it, so the right axis takes over; (0,
  // 1, 0) then gives (0, 0, -1).
  if (side.SqrMagnitude() < 1e-12f) side = engine::Vec3::Cross(a, engine::Vec3::Right());
  return side.Normalized();
}

// The component is sought on the root of the hierarchy, so a collider on any body part leads to
// the same enemy. Null when the root has none.
NPCMoveTowards* EnemyOf(const engine::Collider& collider) {
  return collider.Node().Root().Object().GetComponent<NPCMoveTowards>();
}

void PushPart(engine::Collider& part, engine::Vec3 impulse) {
  engine::PhysicsBody* body = part.Object().GetComponent<engine::PhysicsBody>();
  // At the part itself: its local position read as a world point lies near the world origin,
  // metres away, and would set the part spinning instead of pushing it.
  if (body) body->AddForceAtPosition(impulse, part.Node().Position());
}

}  // namespace

// Works from the gathered facts alone, and a single failing one refuses the aim. The distance test
// is strict: exactly kPunchReach is too far.
bool TouchToShoot::AcceptsAim(const AimFacts& f) {
  return f.taggedNPC && f.hasEnemy && f.enemyAlive && f.enemyArrived && f.distanceToPlayer < kPunchReach &&
         !f.punchInProgress;
}

void TouchToShoot::OnCreate() {
  engine::single_instance::FirstWinsForScene(Instance, *this);
  // Punches start in play: their frames' room is made at load, not on the first punch.
  engine::ReserveRoutineFrames(PunchRoutine({}));
  engine::ReserveRoutineFrames(PowerPunchRoutine());
  engine::ReserveRoutineFrames(PowerPunchEffectRoutine());
}

bool TouchToShoot::AddDeformer(engine::Collider& collider, MeshDeformer& deformer) {
  // emplace keeps an existing entry, so a second deformer for the same collider is refused and the
  // result is false.
  return meshDeformerColliderDictionary.emplace(collider.Handle(), engine::Ref<MeshDeformer>(deformer)).second;
}

// Null covers a null collider, one never added and a deformer that has since gone, so callers need
// a single check.
MeshDeformer* TouchToShoot::FindDeformer(const engine::Collider* collider) const {
  if (!collider) return nullptr;
  auto it = meshDeformerColliderDictionary.find(collider->Handle());
  return it == meshDeformerColliderDictionary.end() ? nullptr : it->second.Get();
}

// Collider, root and hit are set together, so that later contacts find the struck part and its
// enemy from the same aim. A hit without a collider clears the first two.
void TouchToShoot::SetCurrentSelectedEnemy(const engine::RayHit& hitInfo) {
  hitCollider = hitInfo.collider;
  rootHitColliderTrans = hitInfo.collider ? &hitInfo.collider->Node().Root() : nullptr;
  pubRayHit = hitInfo;
}

bool TouchToShoot::AimThroughScreenPoint(const engine::Camera& camera, engine::Vec3 screen, engine::RayHit& hit) {
  const engine::Ray ray = camera.ScreenPointToRay({screen.x, screen.y});
  return aimCast.Cast(GetEngine(), ray, kAimRadius, kAimDistance, rayLayer, hit);
}

NPCMoveTowards* TouchToShoot::FightableEnemy(const engine::RayHit& hit) const {
  if (!hit.collider) return nullptr;
  AimFacts facts;
  facts.taggedNPC = hit.collider->Object().CompareTag("NPC");
  NPCMoveTowards* enemy = EnemyOf(*hit.collider);
  facts.hasEnemy = enemy != nullptr;
  if (enemy) {
    facts.enemyAlive = enemy->isAlive;
    facts.enemyArrived = enemy->isReachedToPlayer;
  }
  const PlayerController* player = PlayerController::Instance.Get();
  // Measured from the struck part, not the enemy's root. Without a player the distance is
  // infinite, so the reach test refuses the aim.
  facts.distanceToPlayer = player ? engine::Vec3::Distance(hit.collider->Node().Position(), player->Node().Position())
                                  : INFINITY;
  facts.punchInProgress = isCallPunch;
  return AcceptsAim(facts) ? enemy : nullptr;
}

// Goes through the stored root rather than the collider, and gives null when nothing is selected
// or the root has gone.
NPCMoveTowards* TouchToShoot::AimedEnemy() const {
  engine::SceneNode* root = rootHitColliderTrans.Get();
  return root ? root->Object().GetComponent<NPCMoveTowards>() : nullptr;
}

void TouchToShoot::OnUpdate() {
  const Gameplay* play = Gameplay::Instance.Get();
  if (!play || !play->isGameRunning || play->isTutGoing) return;
  const engine::Input* input = GetEngine().Service<engine::Input>();
  if (!input) return;

  if (input->PointerHeld()) {
    // Counts game time and is not reset by a punch, so while the pointer stays down the next punch
    // can start as soon as isCallPunch clears.
    hitActivationTimer += GetEngine().GetTime().GameDelta();
    const engine::Camera* camera = mainCamera.Get();
    const engine::SceneNode* crosshair = crosshairTrans.Get();
    if (hitActivationTimer > kHoldThreshold && camera && crosshair) {
      engine::RayHit hit;
      if (AimThroughScreenPoint(*camera, crosshair->Position(), hit)) {
        if (NPCMoveTowards* enemy = FightableEnemy(hit)) {
          // Set before the routine starts: both routines wait at least one frame end first, and
          // without the flag the next frame's aim would start a second punch.
          isCallPunch = true;
          ++hitCounter;
          SetCurrentSelectedEnemy(hit);
          // The choice is made before any damage of this punch: an enemy that one more hit would
          // finish gets the power punch.
          if (enemy->IsThisLastHit() && enemy->isAlive)
            StartRoutine(PowerPunchRoutine());
          else
            StartRoutine(PunchRoutine(hit));
        }
      }
    }
  }
  if (input->PointerReleasedThisFrame()) {
    // Each new press has to be held past kHoldThreshold again. A punch already running is not
    // stopped.
    hitActivationTimer = 0.0f;
    checkRaycast = false;
    isStillRaycasting = false;
  }
}

void TouchToShoot::OnPunchIntervalEnd() {
  // Opens the way for the next aim. The deformer is looked up from the current selection, since
  // the callback carries no collider of its own.
  isCallPunch = false;
  if (MeshDeformer* deformer = FindDeformer(hitCollider.Get())) deformer->DeactivateVertexMotion();
}

engine::FrameRoutine TouchToShoot::PunchRoutine(engine::RayHit hit) {
  // The routine's own hit: the collider may go while it waits.
  const engine::Ref<engine::Collider> struck(hit.collider);
  const engine::Ref<NPCMoveTowards> enemy(hit.collider ? EnemyOf(*hit.collider) : nullptr);
  hitCollider = struck;
  co_await engine::EndOfFrame{};
  co_await engine::EndOfFrame{};
  if (PlayerController* player = PlayerController::Instance.Get())
    player->PlayPlayerReact(engine::Callback<>::Bind(this, &TouchToShoot::OnPunchIntervalEnd));
  else
    isCallPunch = false;  // no gloves to pace the punch: never leave it in progress
  // Runs beside the gloves' interval, not after it. With 7 enemies finished a left punch waits
  // only 0.08 s, so isCallPunch can clear before this pose is shown.
  co_await engine::WaitSeconds{kHitPoseDelay};
  if (NPCMoveTowards* e = enemy.Get()) e->ActivateHitPose();
  co_await engine::WaitSeconds{kHitExpressionDelay};
  // Comes 0.26 s after the gloves were started (0.16 + 0.1). The enemy is resolved again after
  // each wait, as it may have gone.
  if (NPCMoveTowards* e = enemy.Get()) e->SelectRandomHitExp();
}

// Runs when the gloves' 0.3 s are over, whether or not they touched anything; the call below sorts
// out which.
void TouchToShoot::OnPowerPunchEnd() {
  isCallPunch = false;
  ThawAfterMissedPowerPunch();
}

void TouchToShoot::ThawAfterMissedPowerPunch() {
  // A contact started the effect routine, which thaws the look itself when it is done.
  if (!isPerfectPowerup || isPerfectPlaying) return;
  // Frozen, the view could never be brought back onto the enemy for another try.
  isPerfectPowerup = false;
  if (InputSystemForPlayer* look = InputSystemForPlayer::Instance.Get()) look->ActivateTouch();
}

engine::FrameRoutine TouchToShoot::PowerPunchRoutine() {
  // Raised before the wait, so a contact that comes during it already counts as part of the power
  // punch.
  isPerfectPowerup = true;
  if (InputSystemForPlayer* look = InputSystemForPlayer::Instance.Get()) look->DeactivateTouch();
  co_await engine::EndOfFrame{};
  // If the flag was cleared during the wait, no gloves are started and no end callback will
  // follow, so the look is given back here.
  if (!isCallPunch) {
    ThawAfterMissedPowerPunch();
    co_return;
  }
  if (PlayerController* player = PlayerController::Instance.Get()) {
    player->PlayPowerupPunch(engine::Callback<>::Bind(this, &TouchToShoot::OnPowerPunchEnd));
  } else {
    // With no player there is nobody to call OnPowerPunchEnd, so its two steps are done at once.
    isCallPunch = false;
    ThawAfterMissedPowerPunch();
  }
}

// The contact supplies only the point and normal for the ripple; the enemy and the part come from
// the stored aim.
void TouchToShoot::GlovesTriggerTemp(const engine::ContactPoint& c) {
  engine::Collider* struck = hitCollider.Get();
  NPCMoveTowards* enemy = AimedEnemy();
  // Nothing aimed at yet in this level (or it is gone): the contact has no target.
  if (!struck || !enemy) return;
  const std::string& part = struck->Object().Name();

  enemy->FindSelectedPartsOfBody(part);
  // The ripple and the push below belong to normal punches; a power punch gets its own push in the
  // effect routine.
  if (!isPerfectPowerup) {
    if (MeshDeformer* deformer = FindDeformer(struck)) {
      const engine::Camera* camera = mainCamera.Get();
      const engine::Vec3 forward = camera ? camera->Node().Forward() : engine::Vec3::Forward();
      // The start point is moved out along the normal: point (0, 1, 2), normal (0, 0, -1) and
      // offset 0.1 give (0, 1, 1.9). The direction lies halfway between straight into the surface
      // and the camera's view.
      deformer->AddDeformingForce(c.point + c.normal * forceOffset, Halfway(-c.normal, forward), force, forceRadius);
    }
  }
  // Applies to both kinds of punch, once per call, so each contact reported costs health.
  enemy->ReduceHealth(hitDamage);
  if (!isPerfectPowerup) {
    if (const PlayerController* player = PlayerController::Instance.Get())
      PushPart(*struck, player->GetPlayerForward(enemy->Node().Position()) * enemy->GetSelectedBodyPartsForce(part));
  }
  // One power punch may report several contacts; isPerfectPlaying lets only the first start the
  // effect, so the enemy is not counted twice.
  if (isPerfectPowerup && !isPerfectPlaying) {
    isPerfectPlaying = true;
    StartRoutine(PowerPunchEffectRoutine());
  }
}

engine::FrameRoutine TouchToShoot::PowerPunchEffectRoutine() {
  // All on the enemy aimed at when the contact came, even if another is aimed at meanwhile.
  const engine::Ref<NPCMoveTowards> enemy(AimedEnemy());
  const engine::Ref<engine::Collider> struck(hitCollider);
  // Name and ids are copied before the first wait, because the enemy or its collider may be gone
  // when they are used. With no enemy the ids are 0 and -1.
  const std::string part = struck ? struck->Object().Name() : std::string();
  const int agentID = enemy ? enemy->agentID : 0;
  const int side = enemy ? enemy->targetPosID : -1;

  if (NPCMoveTowards* e = enemy.Get()) e->FindSelectedPartsOfBodyForPerfect(part);
  co_await engine::EndOfFrame{};

  if (NPCMoveTowards* e = enemy.Get()) {
    if (engine::Animator* a = e->npcAnimator.Get()) a->SetEnabled(false);
    e->DisableNPC();
    const PlayerController* player = PlayerController::Instance.Get();
    // The negation makes the direction run from the player to the enemy, so a positive force
    // throws the part away from the player.
    if (engine::Collider* s = struck.Get(); s && player)
      PushPart(*s, -player->GetPlayerForward(e->Node().Position()) * e->GetSelectedBodyPartsForce(part) *
                       kPowerKnockBackScale);
  }
  co_await engine::WaitSeconds{kPowerStepSeconds};

  const UIManager* hud = UIManager::Instance();
  NPCBehaviour* roster = NPCBehaviour::Instance.Get();
  TimeController* time = TimeController::Instance.Get();
  // OnDiedEvent is raised further down, so the HUD has not yet counted this enemy: on a level of 5
  // the last one is met at a count of 4.
  if (hud && roster && time && hud->enemyDiedCounter == roster->totalEnemyOnLevel - 1) {
    // Not bound to this component: the time must come back even if the scene goes first.
    time->DoSlowMotion(true, kSlowMotionSeconds, kSlowMotionFactor, &curveForSlowMotionOnHit,
                       engine::Callback<>::FromCallable([] {
                         if (TimeController* t = TimeController::Instance.Get()) t->RestoreToInitialTimeScale();
                       }));
  }
  co_await engine::WaitSeconds{kPowerStepSeconds};

  // The roster is fetched again rather than reused, since a wait lies between. It is called even
  // when the enemy has gone, with the ids saved at the start.
  if (NPCBehaviour* r = NPCBehaviour::Instance.Get()) r->ActivateNextNPC(agentID, side);
  // Adds one to the player's death count, so the next normal punch waits 0.06 s less until its
  // floor is reached.
  if (PlayerController* player = PlayerController::Instance.Get()) player->IncreaseAnimSpeed();
  // Once this is false, an OnPowerPunchEnd that comes later finds nothing to thaw and leaves the
  // look alone.
  isPerfectPowerup = false;
  if (InputSystemForPlayer* look = InputSystemForPlayer::Instance.Get()) look->ActivateTouch();
  OnDiedEvent.Invoke();
  // Lowered last, so listeners of OnDiedEvent still run while the effect counts as playing.
  isPerfectPlaying = false;
}

namespace {
const engine::RegisterComponent<TouchToShoot> kTouchToShootType{"TouchToShoot", [](auto& t) {
  t.Field("mainCamera", &TouchToShoot::mainCamera, "The camera the aim is cast from, through the crosshair");
  t.Field("rayLayer", &TouchToShoot::rayLayer, "Layer mask (bits) of the colliders the aim can hit");
  t.Field("hitForce", &TouchToShoot::hitForce, "Not read by the game");
  t.Field("OnNPCFinishEvent", &TouchToShoot::OnNPCFinishEvent,
      "An event list kept for scene files; the game never calls it");
  t.Field("OnLevelCompleteEvent", &TouchToShoot::OnLevelCompleteEvent,
      "An event list kept for scene files; the game never calls it");
  t.Field("curveForSlowMotionOnHit", &TouchToShoot::curveForSlowMotionOnHit,
      "Time scale over the slow motion of the level's last knock-out (time 0 to 1 of it)");
  t.Field("crosshairTrans", &TouchToShoot::crosshairTrans,
      "The crosshair's UI node; its position, in pixels, is where the aim is cast through");
  t.Field("hitDamage", &TouchToShoot::hitDamage, "Ignored: a punch takes the struck enemy's own damagePerHit");
  t.Field("OnDiedEvent", &TouchToShoot::OnDiedEvent,
      "Called once per knock-out (power punch); the HUD's death counter is bound here");
  t.Field("force", &TouchToShoot::force, "Ripple amplitude of a punch on the enemy's mesh");
  t.Field("forceOffset", &TouchToShoot::forceOffset,
      "How far off the surface, along its normal, the ripple starts (world units)");
  t.Field("forceRadius", &TouchToShoot::forceRadius, "Radius of the mesh ripple around the struck point (world units)");
  t.Field("forcePower", &TouchToShoot::forcePower, "Not read by the game");
  t.Method("PunchFalse", &TouchToShoot::PunchFalse);
}};
}  // namespace
