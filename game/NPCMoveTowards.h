#pragma once
// An enemy fighter on its root node: runs to its spot beside the player, keeps facing the player,
// dances while waiting, keeps its health, softens struck muscles, goes limp on the finishing punch
// and is removed afterwards.

#include <string>
#include <string_view>
#include <vector>

#include "engine/callback/EventList.h"
#include "engine/math/Vec3.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/object/NodeRef.h"
#include "engine/routine/FrameRoutine.h"
#include "game/BodyParts.h"

namespace engine {
class Animator;
class Collider;
class NavAgent;
class RagdollRig;
}  // namespace engine

class PersonalCanvasController;

class NPCMoveTowards final : public engine::ComponentOf<NPCMoveTowards> {
 public:
  static constexpr float kArrivalDistance = 0.1f;
  static constexpr float kHitPoseSeconds = 0.75f;

  bool isReachedToPlayer = false;
  int targetPosID = 0;  // side of the player: 0 front, 1 right, 2 left
  int agentID = 0;      // id within its side
  float movingSpeed = 0.0f;
  engine::NodeRef target;  // the spot beside the player
  engine::Ref<engine::Animator> npcAnimator;
  bool isMove = false;
  bool isAlive = false;
  bool isBoss = false;  // walks where others run
  engine::Vec3 initPos;
  engine::Ref<engine::NavAgent> agent;
  engine::Ref<engine::RagdollRig> ragdollRig;
  std::vector<BodyParts> muscleArray;  // one per rig muscle, in the rig's order
  float totalHealth = 100.0f;
  float damagePerHit = 25.0f;
  float deductHealthValue = 0.0f;
  engine::Ref<PersonalCanvasController> personalCanvasController;
  engine::EventList<> OnHealthFinishEvent;
  bool isActivateHitPose = false;
  float hitPoseTimer = 0.0f;
  int hitPoseIdentifier = 0;  // plays trigger "hitpose" + this number
  float punchForce = 0.0f;

  NPCMoveTowards();

  void ActivateNPC();
  void MoveStopAndWait();
  void MoveAgain();
  bool IsThisLastHit() const { return damagePerHit >= deductHealthValue; }
  void ReduceHealth(float t_ReduceValue);
  float GetSelectedBodyPartsForce(std::string_view name) const;
  void FindSelectedPartsOfBody(std::string_view name);
  void FindSelectedPartsOfBodyForPerfect(std::string_view name);
  void ActivateHitPose();
  void SelectRandomDance();
  void SelectRandomHitExp();
  void SelectRandomHitPose();
  void DisableNPC();
  void DisableCollider();
  void DisableAnimation();
  void ResetNPC();
  // Removes the enemy: the routine that DisableNPC and the contact rule start.
  void StartRemoval();

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void SetAnimTrigger(int id);
  void SetAnimTrigger(std::string_view name);
  engine::FrameRoutine RemovalRoutine();

  int WALK;
  int IDLE;
  int RUN;
  int PUNCH;
  int kick;
  int DANCE;
  int HIT_POSE;
};
