#pragma once
// A physical character that follows an animated target skeleton: each muscle's part is pinned to
// its target's world pose and its joint is driven towards the target's rotation relative to the
// parent muscle's target. The enemy's animator keys the targets; the parts are apart from them,
// so disabling the animator freezes the pose the parts follow.
//
// Each fixed step, before the world step (a Physics step listener):
// - pin: a dynamic part's velocity moves towards the one that reaches its target in this step,
//   by the share k = pinStrength x muscle pinWeight x rig pinWeight (clamped to 0..1). At k = 1
//   the part lands on its target; at 0.1 it keeps 90 % of its own motion, so an impulse carries it
//   away and the pin brings it back; at 0 it is free. The same holds for rotation.
// - muscle: the joint to the parent part is a spring of muscleSpring x muscleWeight towards the
//   target's relative rotation, damped by muscleDamping x muscleDamper. Both are scaled by the
//   rig's unpinned share, unpinnedMuscleWeight at pinWeight <= 0 rising to 1 at pinWeight 1, so
//   that an unpinned body goes limp instead of flying as a statue.
// The parts' poses reach their nodes after the step (their Rigidbodies do that).
//
// What the solver is spared:
// - a rig whose every part is fully pinned (k = 1: queued, walking, idle) and that no foreign body
//   has touched for a few steps lands each part on its target by the pin alone: its joints are
//   switched off. They are on again in the step after a pin drops below 1 (a struck muscle, a limp
//   body) or a body of another rig, a glove or anything else not static touches a part;
// - a limp rig (pinWeight <= 0) whose parts have all been still for a moment is put to sleep, and
//   costs nothing until it is pinned again or something wakes a part.
//
// Joints are made at the first step from the parts' poses then (see Muscle for the limits), parts
// and the colliders on the rig's own object share a collision group so that they never touch one
// another. After the object was inactive or the rig disabled, the parts are put on their targets
// at the first step whose pinWeight is above 0.
//
// Muscles() may be held by reference (a Muscle* or an index) once the list is filled: the rig
// never resizes it. After changing the list or its parts, call Rebuild.

#include <string_view>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/object/Component.h"
#include "engine/physics/PhysicsBodyId.h"
#include "engine/physics/components/PhysicsStepListener.h"
#include "engine/ragdoll/Muscle.h"

namespace engine {

class Physics;

class RagdollRig final : public ComponentOf<RagdollRig>, public PhysicsStepListener {
 public:
  // Editor values.
  std::vector<Muscle> muscles;
  float pinWeight = 1.0f;  // at or below 0 acts as 0
  float pinStrength = 1.0f;
  float muscleSpring = 20.0f;  // N m per radian
  float muscleDamping = 1.0f;  // N m s per radian
  float unpinnedMuscleWeight = 0.1f;

  RagdollRig() = default;
  // A copy (cloning) takes the editor values and the muscle list, not the joints.
  RagdollRig(const RagdollRig& other);

  std::vector<Muscle>& Muscles() { return muscles; }
  const std::vector<Muscle>& Muscles() const { return muscles; }
  // -1 or null when no muscle has that name.
  int MuscleIndex(std::string_view name) const;
  Muscle* FindMuscle(std::string_view name);

  // Remakes the joints and groups at the next step. The part list is sized now, while the muscles
  // are being set up (at scene load), not in the step that builds.
  void Rebuild() {
    built_ = false;
    state_.reserve(muscles.size());
  }
  // Puts every part on its target's pose, at rest.
  void TeleportToTargets();
  // How far a part's centre of mass is from where its target puts it, in metres (0 for a muscle
  // without both).
  float PositionError(int muscle) const;
  float MeanPositionError() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void BeforePhysicsStep(float h) override;
  void AfterPhysicsStep(float h) override;

  // Whether the joints take part in the solving now (see above).
  bool JointsActive() const { return jointsOn_; }
  bool Resting() const { return resting_; }

 private:
  struct MuscleState {
    PhysicsBodyId body;
    PhysicsJointId joint;
    Vec3 comOffset;  // the centre of mass in the part's frame
    Quat frameA;     // the joint frame in the parent part's frame
    Quat frameB;     // the joint frame in this part's frame
    Quat driveTarget;
    float stiffness = -1.0f;
    float damping = -1.0f;
    bool driveStale = true;  // the joint's drive target was not kept up while it was off
    int targetParent = -1;  // the muscle whose target is this target's parent node
    Vec3 targetPosition;
    Quat targetRotation;
    Vec3 targetScale{1.0f, 1.0f, 1.0f};
  };

  void Build();
  void DestroyJoints();
  void ReadTargets();
  bool PartsChanged() const;
  bool OwnsBody(PhysicsBodyId body) const;
  void SetJointsActive(bool on);
  // Limp and still: sleep. Returns whether the rig rests this step.
  bool UpdateRest(float rigPin);

  std::vector<MuscleState> state_;
  Physics* physics_ = nullptr;
  bool built_ = false;
  bool teleportPending_ = true;
  int group_ = 0;
  bool jointsOn_ = true;
  bool touched_ = false;   // a foreign body began touching a part in the last step
  int calmSteps_ = 0;      // steps in a row fully pinned and untouched
  bool resting_ = false;
  int stillSteps_ = 0;     // steps in a row limp with every part still
};

}  // namespace engine
