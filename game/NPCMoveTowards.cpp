/*
 * Carries one enemy from release to removal. ActivateNPC lets OnUpdate steer the agent to its
 * spot; arrival is reported to the roster, which halts the others of the side through
 * MoveStopAndWait and sends them on through MoveAgain. Hits name a muscle and start routines that
 * soften it or loosen the whole rig. DisableNPC and the contact rule both lead to RemovalRoutine,
 * which hides the enemy and puts its position and rig pin back. Muscles are bound on the first
 * frame, so a lookup by name depends on that having run.
 */
#include "game/NPCMoveTowards.h"

#include <algorithm>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/math/Quat.h"
#include "engine/navigation/NavAgent.h"
#include "engine/object/SceneNode.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/components/CapsuleCollider.h"
#include "engine/physics/components/Collider.h"
#include "engine/ragdoll/RagdollRig.h"
#include "engine/random/Random.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/NPCBehaviour.h"
#include "game/PersonalCanvasController.h"
#include "game/PlayerController.h"

namespace {

constexpr float kSoftPin = 0.1f;
constexpr float kSoftDamper = 0.1f;
// Checked before each drop, so the weight may end below it: at 60 frames a second each drop is
// 0.25, and 1 goes to 0.75, 0.5, then 0.25.
constexpr float kSoftWeightFloor = 0.4f;
constexpr float kWeightDropPerSecond = 15.0f;
constexpr float kLimpRecoverSeconds = 0.25f;
constexpr float kBasePartForce = 400.0f;
constexpr float kHeavyPartForce = 800.0f;
constexpr std::size_t kHeavyPartIndex = 7;

// The pointer leads into the rig's own vector, so it must not be kept across a co_await: the rig
// may be gone by then. Null means no rig or an index past its muscles.
engine::Muscle* MuscleAt(const engine::Ref<engine::RagdollRig>& rig, std::size_t index) {
  engine::RagdollRig* r = rig.Get();
  if (!r || index >= r->Muscles().size()) return nullptr;
  return &r->Muscles()[index];
}

// Engine-owned: a struck muscle recovers even when its enemy is removed meanwhile; the rig itself
// is looked up again after every wait.
engine::FrameRoutine SoftenMuscle(engine::Engine& engine, engine::Ref<engine::RagdollRig> rig, std::size_t index) {
  engine::Muscle* m = MuscleAt(rig, index);
  if (!m) co_return;
  m->pinWeight = kSoftPin;
  m->muscleDamper = kSoftDamper;
  // Looked up again on each pass; while the game delta is 0 the weight stays put and the routine
  // goes on waiting.
  while ((m = MuscleAt(rig, index)) && m->muscleWeight > kSoftWeightFloor) {
    co_await engine::EndOfFrame{};
    if (!(m = MuscleAt(rig, index))) co_return;
    m->muscleWeight -= kWeightDropPerSecond * engine.GetTime().GameDelta();
  }
  // The loop also ends when the rig has gone, and then there is nothing to restore.
  if (!m) co_return;
  // Full strength is set outright, not put back from saved values, so a muscle authored with other
  // weights ends at 1 as well.
  m->muscleWeight = 1.0f;
  m->pinWeight = 1.0f;
  m->muscleDamper = 1.0f;
}

// The rig-wide pin weight is left at or below 0: the body stays loose until the removal restores it.
engine::FrameRoutine GoLimp(engine::Engine& engine, engine::Ref<engine::RagdollRig> rig, std::size_t index) {
  engine::Muscle* m = MuscleAt(rig, index);
  if (!m) co_return;
  m->pinWeight = kSoftPin;
  m->muscleDamper = kSoftDamper;
  // Here the weight of the whole rig falls, not the muscle's: at 0.02 s a frame it goes 1, 0.7,
  // 0.4, 0.1, -0.2 and the loop ends after four frames.
  while (rig && rig->pinWeight > 0.0f) {
    co_await engine::EndOfFrame{};
    if (!rig) co_return;
    rig->pinWeight -= kWeightDropPerSecond * engine.GetTime().GameDelta();
  }
  co_await engine::WaitSeconds{kLimpRecoverSeconds};
  // Only the muscle weight is set to 1; this muscle's pin weight and damper stay at their soft
  // values.
  if ((m = MuscleAt(rig, index))) m->muscleWeight = 1.0f;
}

}  // namespace

NPCMoveTowards::NPCMoveTowards()
    : WALK(engine::Animator::StringToHash("walk")),
      IDLE(engine::Animator::StringToHash("idle")),
      RUN(engine::Animator::StringToHash("run")),
      PUNCH(engine::Animator::StringToHash("punch")),
      kick(engine::Animator::StringToHash("kick")),
      DANCE(engine::Animator::StringToHash("dance")),
      HIT_POSE(engine::Animator::StringToHash("hitpose")) {}

void NPCMoveTowards::OnCreate() {
  agent = Object().GetComponent<engine::NavAgent>();
  // Despite its name this is the health left: it starts full and ReduceHealth counts it down.
  deductHealthValue = totalHealth;
  // The bar's own object is usually hidden until arrival, so hidden descendants count.
  personalCanvasController = Object().GetComponentInChildren<PersonalCanvasController>(true);
}

void NPCMoveTowards::OnFirstFrame() {
  if (engine::RagdollRig* rig = ragdollRig.Get()) {
    std::vector<engine::Muscle>& muscles = rig->Muscles();
    if (muscleArray.size() < muscles.size()) {
      engine::Log::Error("NPCMoveTowards on " + Object().Name() + ": muscleArray has " +
                         std::to_string(muscleArray.size()) + " entries for " + std::to_string(muscles.size()) +
                         " muscles; the rest are not bound");
    }
    // Entries are paired with muscles by index, so the list must follow the rig's order. With 10
    // entries for 14 muscles the first 10 are bound. The pointers lead into the rig's vector and
    // hold only while it is not resized.
    const std::size_t bound = std::min(muscleArray.size(), muscles.size());
    for (std::size_t i = 0; i < bound; ++i) muscleArray[i].muscle = &muscles[i];
  }
  // Overwrites the forces set in the scene. The heavy part is chosen by its place in the list, the
  // eighth entry, and a shorter list has none.
  for (BodyParts& part : muscleArray) part.hitForce = kBasePartForce;
  if (muscleArray.size() > kHeavyPartIndex) muscleArray[kHeavyPartIndex].hitForce = kHeavyPartForce;
  // RemovalRoutine puts the enemy back here.
  initPos = Node().Position();
}

void NPCMoveTowards::OnUpdate() {
  const float dt = GetEngine().GetTime().GameDelta();
  engine::SceneNode* spot = target.Get();
  if (isMove && spot) {
    // Sent anew each frame until arrival, so a spot that moves is followed.
    if (!isReachedToPlayer)
      if (engine::NavAgent* a = agent.Get()) a->SetDestination(spot->Position());
    // A full 3D distance, so a height difference between root and spot counts too. The flag set
    // below makes the arrival happen once.
    if (!isReachedToPlayer && engine::Vec3::Distance(Node().Position(), spot->Position()) < kArrivalDistance) {
      if (NPCBehaviour* roster = NPCBehaviour::Instance.Get()) roster->SetAgentID(agentID, targetPosID);
      isReachedToPlayer = true;
      SelectRandomDance();
      if (PersonalCanvasController* bar = personalCanvasController.Get()) bar->EnableHPBar();
    }
  }
  // ActivateHitPose sets the timer back to 0, so a new hit within the 0.75 s prolongs the pose
  // before the dance returns.
  if (isActivateHitPose) {
    hitPoseTimer += dt;
    if (hitPoseTimer > kHitPoseSeconds) {
      SelectRandomDance();
      isActivateHitPose = false;
    }
  }
  if (PlayerController* player = PlayerController::Instance.Get()) {
    const engine::Vec3 toPlayer = player->Node().Position() - Node().Position();
    // At zero distance there is no direction to look in.
    if (toPlayer.SqrMagnitude() > 0.0f) {
      const engine::Quat look = engine::Quat::LookRotation(toPlayer, engine::Vec3::Up());
      // Turns by a share of the remaining angle, about 2% in a 0.02 s frame; the cap at 1 keeps a
      // frame longer than a second from turning past the player. This runs whether or not the
      // enemy is moving.
      Node().SetRotation(engine::Quat::Lerp(Node().Rotation(), look, std::min(dt, 1.0f)));
    }
  }
}

// Until this runs, OnUpdate does not steer the enemy and ReduceHealth ignores hits.
void NPCMoveTowards::ActivateNPC() {
  isMove = true;
  isAlive = true;
  SetAnimTrigger(isBoss ? WALK : RUN);
}

// isMove stays set, so OnUpdate keeps sending the destination and testing for arrival; it is the
// agent's stop that holds the enemy until MoveAgain resumes it.
void NPCMoveTowards::MoveStopAndWait() {
  SelectRandomDance();
  if (engine::NavAgent* a = agent.Get(); a && a->IsActiveAndEnabled()) a->Stop();
}

void NPCMoveTowards::MoveAgain() {
  SetAnimTrigger(isBoss ? WALK : RUN);
  if (engine::NavAgent* a = agent.Get(); a && a->IsActiveAndEnabled()) a->Resume();
}

void NPCMoveTowards::ReduceHealth(float /*t_ReduceValue*/) {
  if (!isAlive) return;
  // The enemy's own hit damage, not the caller's.
  deductHealthValue -= damagePerHit;
  if (PersonalCanvasController* bar = personalCanvasController.Get())
    bar->SetHealthBar(totalHealth != 0.0f ? deductHealthValue / totalHealth : 0.0f);
}

// Gives 0 when no bound muscle has the name, and the last match when several do. The rig is tested
// before the name is read because the muscle pointers lead into it.
float NPCMoveTowards::GetSelectedBodyPartsForce(std::string_view name) const {
  float force = 0.0f;
  for (const BodyParts& part : muscleArray)
    if (part.muscle && ragdollRig && part.muscle->name == name) force = part.hitForce;
  return force;
}

// Hands the routine the rig handle and an index rather than the muscle pointer, so it can look the
// muscle up after each wait. The index fits the rig because OnFirstFrame pairs both lists in
// order.
void NPCMoveTowards::FindSelectedPartsOfBody(std::string_view name) {
  if (!ragdollRig) return;
  for (std::size_t i = 0; i < muscleArray.size(); ++i)
    if (muscleArray[i].muscle && muscleArray[i].muscle->name == name)
      GetEngine().Routines().Start(SoftenMuscle(GetEngine(), ragdollRig, i), nullptr);
}

// Each match starts its own routine on the same rig-wide pin weight, so two muscles sharing a name
// would loosen the body twice as fast.
void NPCMoveTowards::FindSelectedPartsOfBodyForPerfect(std::string_view name) {
  if (!ragdollRig) return;
  for (std::size_t i = 0; i < muscleArray.size(); ++i)
    if (muscleArray[i].muscle && muscleArray[i].muscle->name == name)
      GetEngine().Routines().Start(GoLimp(GetEngine(), ragdollRig, i), nullptr);
}

// The number is appended to the name, so identifier 2 fires "hitpose2"; the animator needs a
// trigger of that name.
void NPCMoveTowards::ActivateHitPose() {
  SetAnimTrigger("hitpose" + std::to_string(hitPoseIdentifier));
  isActivateHitPose = true;
  hitPoseTimer = 0.0f;
}

void NPCMoveTowards::SelectRandomDance() {
  SetAnimTrigger("dance" + std::to_string(engine::CurrentRandom().Range(0, 3)));
}

void NPCMoveTowards::SelectRandomHitExp() {
  SetAnimTrigger("hitex" + std::to_string(engine::CurrentRandom().Range(0, 6)));
}

void NPCMoveTowards::SelectRandomHitPose() {
  SetAnimTrigger("hitpose" + std::to_string(engine::CurrentRandom().Range(0, 2)));
}

// Clearing isMove stops OnUpdate from steering the enemy or reporting an arrival during the
// seconds before it is hidden.
void NPCMoveTowards::DisableNPC() {
  isMove = false;
  StartRemoval();
}

void NPCMoveTowards::DisableCollider() {
  if (auto* capsule = Object().GetComponent<engine::CapsuleCollider>()) capsule->SetEnabled(false);
}

void NPCMoveTowards::DisableAnimation() {
  if (engine::Animator* a = npcAnimator.Get()) a->SetEnabled(false);
}

// Undoes the rig-wide loosening of GoLimp; the weights of single muscles are left alone.
void NPCMoveTowards::ResetNPC() {
  if (engine::RagdollRig* rig = ragdollRig.Get()) rig->pinWeight = 1.0f;
}

void NPCMoveTowards::StartRemoval() { StartRoutine(RemovalRoutine()); }

engine::FrameRoutine NPCMoveTowards::RemovalRoutine() {
  // Cleared before the first wait, so further hits take no health while the enemy is still
  // visible. The bar goes after 0.5 s and the object after 2 s in all.
  isAlive = false;
  co_await engine::WaitSeconds{0.5};
  if (PersonalCanvasController* bar = personalCanvasController.Get()) bar->DisableHPBar();
  co_await engine::WaitSeconds{1.5};
  // Deactivating ends this routine at its next wait; the rest of this step still runs.
  Object().SetActive(false);
  // Moved only once hidden, so the jump back to the start is not seen. The pin weight follows
  // because GoLimp leaves it at or below 0.
  Node().SetPosition(initPos);
  if (engine::RagdollRig* rig = ragdollRig.Get()) rig->pinWeight = 1.0f;
}

// The enemy touched is the one removed, whatever health it has left; this one is not changed. That
// is how a body thrown into another enemy takes it out.
void NPCMoveTowards::OnTriggerEnter(engine::Collider& other) {
  engine::SceneObject& otherObject = other.Object();
  // The enemy's own parts and colliders are not another fighter.
  if (other.Node().IsChildOf(Node()) || &other.Node() == &Node()) return;
  engine::Log::Info("BURST OUt " + otherObject.Name());
  if (!otherObject.CompareTag("NPC")) return;
  engine::Log::Info("BURST IN");
  // Only an enemy root carries a fighter; a body part of another enemy removes nobody.
  NPCMoveTowards* victim = otherObject.GetComponent<NPCMoveTowards>();
  if (!victim || victim == this) return;
  victim->DisableCollider();
  victim->DisableAnimation();
  victim->isMove = false;
  victim->StartRemoval();
}

// Takes the hashes made in the constructor, while the overload below takes names built at run
// time. Both do nothing without an animator.
void NPCMoveTowards::SetAnimTrigger(int id) {
  if (engine::Animator* a = npcAnimator.Get()) a->SetTrigger(id);
}

void NPCMoveTowards::SetAnimTrigger(std::string_view name) {
  if (engine::Animator* a = npcAnimator.Get()) a->SetTrigger(name);
}

namespace {
const engine::RegisterRecord<BodyParts> kBodyPartsType{"BodyParts", [](auto& t) {
  t.Field("hitForce", &BodyParts::hitForce,
      "Knock-back force on this muscle; replaced at start by the game's own value for the part");
}};

// State such as isMove, isAlive and the health left is not registered: ActivateNPC and OnCreate
// set it at run time.
const engine::RegisterComponent<NPCMoveTowards> kNPCMoveTowardsType{"NPCMoveTowards", [](auto& t) {
  t.Field("isReachedToPlayer", &NPCMoveTowards::isReachedToPlayer,
      "Whether the enemy has arrived at its spot (within 0.1 units; set by the game)");
  t.Field("targetPosID", &NPCMoveTowards::targetPosID,
      "The side of the player it comes from: 0 front, 1 right, 2 left");
  t.Field("agentID", &NPCMoveTowards::agentID,
      "Its number within its side: the others of the side wait while it fights");
  t.Field("movingSpeed", &NPCMoveTowards::movingSpeed,
      "Not read by the game (the navigation agent's speed sets the pace)");
  t.Field("target", &NPCMoveTowards::target, "The spot beside the player the enemy walks or runs to");
  t.Field("npcAnimator", &NPCMoveTowards::npcAnimator,
      "The enemy's animator: walk, run, dance, hit-pose and death triggers");
  t.Field("isBoss", &NPCMoveTowards::isBoss, "A boss walks to its spot where the others run");
  t.Field("ragdollRig", &NPCMoveTowards::ragdollRig, "The ragdoll that takes over when the enemy is knocked out");
  t.Field("muscleArray", &NPCMoveTowards::muscleArray,
      "One entry per muscle of the ragdoll, in the rig's order; a shorter list refuses the level");
  t.Field("totalHealth", &NPCMoveTowards::totalHealth, "Health at the start, in hit points");
  t.Field("damagePerHit", &NPCMoveTowards::damagePerHit,
      "Health each punch takes away; the punch it would bring to 0 or below is the knock-out");
  t.Field("OnHealthFinishEvent", &NPCMoveTowards::OnHealthFinishEvent, "An event list kept for scene files; the game never calls it");
  t.Field("hitPoseIdentifier", &NPCMoveTowards::hitPoseIdentifier,
      "Which hit pose plays when struck: the animator trigger \"hitpose\" followed by this number");
  t.Field("punchForce", &NPCMoveTowards::punchForce, "Not read by the game");
  t.Method("ActivateNPC", &NPCMoveTowards::ActivateNPC);
  t.Method("MoveStopAndWait", &NPCMoveTowards::MoveStopAndWait);
  t.Method("MoveAgain", &NPCMoveTowards::MoveAgain);
  t.Method("ActivateHitPose", &NPCMoveTowards::ActivateHitPose);
  t.Method("SelectRandomDance", &NPCMoveTowards::SelectRandomDance);
  t.Method("SelectRandomHitExp", &NPCMoveTowards::SelectRandomHitExp);
  t.Method("SelectRandomHitPose", &NPCMoveTowards::SelectRandomHitPose);
  t.Method("DisableNPC", &NPCMoveTowards::DisableNPC);
  t.Method("DisableCollider", &NPCMoveTowards::DisableCollider);
  t.Method("DisableAnimation", &NPCMoveTowards::DisableAnimation);
  t.Method("ResetNPC", &NPCMoveTowards::ResetNPC);
}};
}  // namespace
