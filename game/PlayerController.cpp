/*
 * Plays glove punches as frame routines: a punch stores a callback, fires animator triggers, waits
 * out an interval and then runs the stored callback. Normal and power punches share that one
 * callback slot, so a newer punch replaces what an older one will call. The number of finished
 * enemies shortens the wait of normal punches but not of the power punch. Each glove slide is a
 * separate routine, so it neither delays nor lengthens the interval. The component also turns its
 * node over a fixed time and, while a flag is set, sends its navigation agent to a spot.
 */
#include "game/PlayerController.h"

#include <algorithm>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/navigation/NavAgent.h"
#include "engine/object/SceneNode.h"
#include "engine/object/SceneObject.h"
#include "engine/object/SingleInstance.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/MouseLook.h"

namespace {
constexpr const char* kMultiply = "multiply";
}

// The trigger names are hashed once here, so that punches pass integers to the animators.
PlayerController::PlayerController()
    : PUNCH(engine::Animator::StringToHash("punch")),
      KICK(engine::Animator::StringToHash("kick")),
      RIGHT_PUNCH(engine::Animator::StringToHash("rightpunch")),
      LEFT_PUNCH(engine::Animator::StringToHash("leftpunch")),
      FINISH_PUNCH(engine::Animator::StringToHash("finish")) {}

void PlayerController::OnCreate() {
  engine::single_instance::FirstWinsForScene(Instance, *this);
  // The gloves' routines start with each punch: their frames' room is made at load.
  engine::ReserveRoutineFrames(LeftPunchRoutine());
  engine::ReserveRoutineFrames(RightPunchRoutine());
  engine::ReserveRoutineFrames(PowerupPunchRoutine());
  // The empty node and zeros are enough, because the size of a coroutine's frame does not depend
  // on argument values.
  engine::ReserveRoutineFrames(GloveMoveRoutine({}, 0.0f, false, 0.0f));
}

// Starts at 0.5 s and loses 0.06 s per death: 3 deaths give 0.32 s, and 8 would give 0.02 s, so
// the floor of 0.05 s applies.
float PlayerController::LeftPunchInterval(int deaths) {
  return std::max(kBaseInterval - kIntervalStepPerDeath * static_cast<float>(deaths), kLeftIntervalFloor);
}

// Same slope as the left glove but a higher floor: 5 deaths give 0.2 s, and 6 would give 0.14 s,
// which is raised to 0.15 s.
float PlayerController::RightPunchInterval(int deaths) {
  return std::max(kBaseInterval - kIntervalStepPerDeath * static_cast<float>(deaths), kRightIntervalFloor);
}

void PlayerController::PlayPlayerReact(engine::Callback<> t_Action) {
  // The callback stays stored after it has run, so a bare PlayPunch runs the latest one again.
  punchAction = std::move(t_Action);
  PlayPunch();
}

// isRight names the next glove and flips as soon as a punch starts, so calls made during a punch
// still alternate.
void PlayerController::PlayPunch() {
  if (isRight) {
    StartRoutine(RightPunchRoutine());
    isRight = false;
  } else {
    StartRoutine(LeftPunchRoutine());
    isRight = true;
  }
}

// Leaves isRight alone, so normal punches resume with the glove that was due.
void PlayerController::PlayPowerupPunch(engine::Callback<> t_Action) {
  punchAction = std::move(t_Action);
  StartRoutine(PowerupPunchRoutine());
}

void PlayerController::PlayKick() {
  if (engine::Animator* a = rightGlovesAnimator.Get()) a->SetTrigger(KICK);
}

void PlayerController::IncreaseAnimSpeed() {
  // Counted before the animator is looked up, so the intervals shrink even when there is no right
  // animator.
  ++deathCounter;
  engine::Animator* right = rightGlovesAnimator.Get();
  if (!right) return;
  // Builds on the animator's current value, so calls add up: from 1.0 with a multiplier of 0.1,
  // three calls reach 1.3.
  currentAnimSpeed = right->GetFloat(kMultiply) + animationSpeedMultiplier;
  right->SetFloat(kMultiply, currentAnimSpeed);
}

void PlayerController::ChangePlayerDirection() {
  StartRoutine(YawRoutine(180.0f, engine::Callback<>::FromCallable([] { engine::Log::Info("Start 2nd Hre"); })));
}

// With the player at the origin and the target at (0, 0, 5) the result is (0, 0, -1); negate it to
// push a target away from the player.
engine::Vec3 PlayerController::GetPlayerForward(engine::Vec3 targetPos) const {
  return (Node().Position() - targetPos).Normalized();
}

engine::SceneNode& PlayerController::GetPlayerTransform() const { return Node(); }

void PlayerController::MoveGloves(engine::SceneNode& t_DestTransform) {
  const engine::Vec3 p = t_DestTransform.Position();
  engine::Log::Info('(' + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " + std::to_string(p.z) + ")");
}

void PlayerController::OnUpdate() {
  if (!isMoveToSecondPhase) return;
  engine::SceneNode* spot = secondPhaseTrans.Get();
  engine::NavAgent* agent = Object().GetComponent<engine::NavAgent>();
  // Sent again every frame while the flag is set, so a spot that moves is followed.
  if (spot && agent) agent->SetDestination(spot->Position());
}

void PlayerController::SetTriggerOnBoth(int id) {
  if (engine::Animator* a = rightGlovesAnimator.Get()) a->SetTrigger(id);
  if (engine::Animator* a = leftGlovesAnimator.Get()) a->SetTrigger(id);
}

engine::FrameRoutine PlayerController::LeftPunchRoutine() {
  co_await engine::EndOfFrame{};
  // The slide takes 0.3 s to local x 0 and 0.3 s back to -0.13, so it outlasts even the longest
  // interval of 0.5 s.
  StartRoutine(GloveMoveRoutine(leftGlovesTrans, 0.0f, true, -kGloveRestX));
  SetTriggerOnBoth(LEFT_PUNCH);
  // deathCounter is read as the wait begins; an enemy finished during the wait shortens later
  // punches only.
  co_await engine::WaitSeconds{LeftPunchInterval(deathCounter)};
  // The callback current when the interval ends: a later punch may have replaced it.
  if (punchAction) punchAction();
  co_await engine::EndOfFrame{};
}

engine::FrameRoutine PlayerController::RightPunchRoutine() {
  co_await engine::EndOfFrame{};
  StartRoutine(GloveMoveRoutine(rightGlovesTrans, 0.0f, true, kGloveRestX));
  SetTriggerOnBoth(RIGHT_PUNCH);
  co_await engine::WaitSeconds{RightPunchInterval(deathCounter)};
  if (punchAction) punchAction();
  co_await engine::EndOfFrame{};
}

engine::FrameRoutine PlayerController::PowerupPunchRoutine() {
  co_await engine::EndOfFrame{};
  SetTriggerOnBoth(FINISH_PUNCH);
  co_await engine::WaitSeconds{kPowerPunchSeconds};
  if (punchAction) punchAction();
  co_await engine::EndOfFrame{};
}

// Overlapping moves of one glove are not cancelled: each writes the x it computes every frame.
engine::FrameRoutine PlayerController::GloveMoveRoutine(engine::NodeRef glove, float destinationX, bool returnAfter,
                                                        float returnX) {
  const engine::Time& time = GetEngine().GetTime();
  // Times are subtracted as doubles and only the small difference becomes a float, which keeps the
  // slide smooth late in a long run.
  const double endTime = time.GameTime() + kGloveMoveSeconds;
  engine::SceneNode* node = glove.Get();
  if (!node) co_return;
  // Starts from the present x, so a glove caught in mid-slide does not jump.
  const float start = node->LocalPosition().x;
  for (;;) {
    // Resolved again after each wait, since the node may have gone in the meantime.
    node = glove.Get();
    if (!node) co_return;
    // Halfway, with 0.15 s left, p is 0.5: a left glove sliding from -0.13 to 0 is then at -0.065.
    const float p = 1.0f - static_cast<float>(endTime - time.GameTime()) / kGloveMoveSeconds;
    const engine::Vec3 local = node->LocalPosition();
    node->SetLocalPosition({start + (destinationX - start) * engine::math::Clamp01(p), local.y, local.z});
    // Tested after the write, so the last step, clamped to 1, puts the glove at its destination
    // even if the frame overshot the end time.
    if (p >= 1.0f) break;
    co_await engine::EndOfFrame{};
  }
  // The return trip passes false, so the glove goes back once and stops.
  if (returnAfter) StartRoutine(GloveMoveRoutine(glove, returnX, false, 0.0f));
}

engine::FrameRoutine PlayerController::YawRoutine(float targetYaw, engine::Callback<> onDone) {
  const engine::Time& time = GetEngine().GetTime();
  const double endTime = time.GameTime() + kTurnSeconds;
  for (;;) {
    // One second into the two, p is 0.5 and a target of 180 gives a yaw of 90; pitch and roll are
    // held at 0.
    const float p = 1.0f - static_cast<float>(endTime - time.GameTime()) / kTurnSeconds;
    // Always from yaw 0, whatever the rotation was.
    Node().SetRotation(engine::Quat::Euler(0.0f, targetYaw * engine::math::Clamp01(p), 0.0f));
    if (p >= 1.0f) break;
    co_await engine::NextFrame{};
  }
  if (onDone) onDone();
}

namespace {
const engine::RegisterComponent<PlayerController> kPlayerControllerType{"PlayerController", [](auto& t) {
  t.Field("rightGlovesAnimator", &PlayerController::rightGlovesAnimator,
      "The right glove's animator: punch, kick and power-punch triggers, and the speed float that grows per enemy finished");
  t.Field("leftGlovesAnimator", &PlayerController::leftGlovesAnimator, "The left glove's animator");
  t.Field("isRight", &PlayerController::isRight, "Which glove punches next (false: the left; the game alternates it)");
  t.Field("mouseLook", &PlayerController::mouseLook, "Not read by the game");
  t.Field("animationSpeedMultiplier", &PlayerController::animationSpeedMultiplier,
      "Added to the gloves' animation speed each time an enemy is finished");
  t.Field("isMoveToSecondPhase", &PlayerController::isMoveToSecondPhase,
      "While set, the player's navigation agent walks to secondPhaseTrans");
  t.Field("secondPhaseTrans", &PlayerController::secondPhaseTrans,
      "Where the player walks in the level's second phase");
  t.Field("rightGlovesObject", &PlayerController::rightGlovesObject, "Not read by the game");
  t.Field("leftGlovesObject", &PlayerController::leftGlovesObject, "Not read by the game");
  t.Field("leftGlovesTrans", &PlayerController::leftGlovesTrans,
      "The left glove's node, slid sideways (local x) for a power punch and back");
  t.Field("rightGlovesTrans", &PlayerController::rightGlovesTrans,
      "The right glove's node, slid sideways (local x) for a power punch and back");
  t.Method("PlayPunch", &PlayerController::PlayPunch);
  t.Method("PlayKick", &PlayerController::PlayKick);
  t.Method("IncreaseAnimSpeed", &PlayerController::IncreaseAnimSpeed);
  t.Method("ChangePlayerDirection", &PlayerController::ChangePlayerDirection);
}};
}  // namespace
