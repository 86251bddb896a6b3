#pragma once
// The player's body in a level: the node enemies face, the two glove animators, the alternating
// punch whose interval shrinks with every enemy finished, the finishing punch, the turn about the
// vertical axis and the walk to the second-phase spot.

#include <string>

#include "engine/callback/Callback.h"
#include "engine/math/Vec3.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/object/NodeRef.h"
#include "engine/routine/FrameRoutine.h"

namespace engine {
class Animator;
class SceneNode;
}  // namespace engine

class MouseLook;

class PlayerController final : public engine::ComponentOf<PlayerController> {
 public:
  static inline engine::Ref<PlayerController> Instance;

  static constexpr float kBaseInterval = 0.5f;
  static constexpr float kIntervalStepPerDeath = 0.06f;
  static constexpr float kLeftIntervalFloor = 0.05f;
  static constexpr float kRightIntervalFloor = 0.15f;
  static constexpr float kGloveMoveSeconds = 0.3f;
  static constexpr float kGloveRestX = 0.13f;  // left glove rests at -x, right at +x
  static constexpr float kPowerPunchSeconds = 0.3f;
  static constexpr float kTurnSeconds = 2.0f;

  engine::Ref<engine::Animator> rightGlovesAnimator;
  engine::Ref<engine::Animator> leftGlovesAnimator;
  bool isRight = false;  // the first punch of a level is a left one
  engine::Ref<MouseLook> mouseLook;
  float animationSpeedMultiplier = 0.0f;
  bool isMoveToSecondPhase = false;
  engine::NodeRef secondPhaseTrans;
  engine::NodeRef rightGlovesObject;
  engine::NodeRef leftGlovesObject;
  engine::Callback<> punchAction;  // run when the current punch's interval ends
  float currentAnimSpeed = 0.0f;
  int deathCounter = 0;
  engine::NodeRef leftGlovesTrans;
  engine::NodeRef rightGlovesTrans;

  PlayerController();

  // Seconds between a punch and the next one allowed, after `deaths` enemies were finished.
  static float LeftPunchInterval(int deaths);
  static float RightPunchInterval(int deaths);

  void PlayPlayerReact(engine::Callback<> t_Action);
  void PlayPunch();
  void PlayPowerupPunch(engine::Callback<> t_Action);
  void PlayKick();
  void IncreaseAnimSpeed();
  void ChangePlayerDirection();
  // Unit vector from targetPos towards the player node.
  engine::Vec3 GetPlayerForward(engine::Vec3 targetPos) const;
  engine::SceneNode& GetPlayerTransform() const;
  void MoveGloves(engine::SceneNode& t_DestTransform);

  void OnCreate() override;
  void OnUpdate() override;

 private:
  engine::FrameRoutine LeftPunchRoutine();
  engine::FrameRoutine RightPunchRoutine();
  engine::FrameRoutine PowerupPunchRoutine();
  engine::FrameRoutine GloveMoveRoutine(engine::NodeRef glove, float destinationX, bool returnAfter,
                                        float returnX);
  engine::FrameRoutine YawRoutine(float targetYaw, engine::Callback<> onDone);
  void SetTriggerOnBoth(int id);

  int PUNCH;
  int KICK;
  std::string DISTANCE = "distance";
  int RIGHT_PUNCH;
  int LEFT_PUNCH;
  int FINISH_PUNCH;
};
