/*
 * Makes physical body parts follow an animated skeleton. Before a physics step the target poses
 * are read, then pins steer the part velocities towards them and joint drives towards the targets'
 * relative rotations. Both work from state_, which Build fills in parallel to muscles, so a
 * changed list or body leads to a new build first. Contacts noted after a step tell the next one
 * whether undisturbed, fully pinned parts may go on without joints. A limp rig that has come to a
 * standstill is put to sleep and skipped until it is pinned or woken.
 */
#include "engine/ragdoll/RagdollRig.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/math/MathUtil.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/components/Collider.h"
#include "engine/physics/components/Physics.h"
#include "engine/physics/components/PhysicsBody.h"
#include "engine/physics/components/WorldPose.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

const RegisterComponent<RagdollRig> kRagdollRigType{"RagdollRig", [](auto& t) {
  t.Field("muscles", &RagdollRig::muscles, "The body parts, each with its target and weights");
  t.Field("pinWeight", &RagdollRig::pinWeight, "Pin of the whole rig, 0..1 (0 or below: limp)");
  t.Field("pinStrength", &RagdollRig::pinStrength,
      "Factor on every pin: the share of the gap closed per step is this x muscle x rig pinWeight");
  t.Field("muscleSpring", &RagdollRig::muscleSpring, "Joint spring towards the target's rotation, N m per radian");
  t.Field("muscleDamping", &RagdollRig::muscleDamping, "Joint damping, N m s per radian");
  t.Field("unpinnedMuscleWeight", &RagdollRig::unpinnedMuscleWeight,
      "Share of the muscle drive left when the rig is unpinned (rises to 1 at pinWeight 1)");
}};

// The rotation as axis x angle (radians), the short way round.
Vec3 RotationVector(Quat q) {
  q = q.Normalized();
  // q and -q are the same rotation, and a negative w means more than half a turn. 270 degrees has
  // w = cos 135 = -0.71; negated, it reads as 90 degrees the other way.
  if (q.w < 0.0f) q = {-q.x, -q.y, -q.z, -q.w};
  const Vec3 v{q.x, q.y, q.z};
  const float s = v.Magnitude();
  // Near zero the sine of the half angle equals the half angle, so doubling v is enough and avoids
  // a division by zero.
  if (s < 1e-6f) return v * 2.0f;
  // v has length sin(angle / 2). With s = 0.5 and w = 0.866 the half angle is 0.524, so the result
  // is 1.047 long, which is 60 degrees.
  return v * (2.0f * std::atan2(s, q.w) / s);
}

// Steps fully pinned and untouched before the joints go off: a struck part settles first.
constexpr int kCalmStepsBeforeJointsOff = 10;
// A limp part slower than this, in m/s and rad/s, for this many steps counts as still.
constexpr float kStillSpeed = 0.05f;
constexpr float kStillSpin = 0.2f;
constexpr int kStillStepsBeforeRest = 10;

// Covers the colliders on this one object; its children are not visited.
void GroupCollidersOf(SceneObject& object, int group) {
  for (const auto& c : object.Components()) {
    if (auto* collider = c->As<Collider>(); collider && !collider->IsDestroyed()) {
      collider->SetCollisionGroup(group);
    }
  }
}

}  // namespace

// Copies the settings alone. Joints, group and per-part state belong to the source, and a copy
// holding the same joint handles would destroy the source's joints in its own DestroyJoints.
RagdollRig::RagdollRig(const RagdollRig& other)
    : ComponentOf<RagdollRig>(other),
      PhysicsStepListener(),
      muscles(other.muscles),
      pinWeight(other.pinWeight),
      pinStrength(other.pinStrength),
      muscleSpring(other.muscleSpring),
      muscleDamping(other.muscleDamping),
      unpinnedMuscleWeight(other.unpinnedMuscleWeight) {}

int RagdollRig::MuscleIndex(std::string_view name) const {
  for (size_t i = 0; i < muscles.size(); ++i) {
    if (muscles[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// The pointer leads into the muscles vector, so it is lost once that vector is resized or
// refilled.
Muscle* RagdollRig::FindMuscle(std::string_view name) {
  const int i = MuscleIndex(name);
  return i < 0 ? nullptr : &muscles[static_cast<size_t>(i)];
}

void RagdollRig::OnEnable() {
  physics_ = Physics::Of(GetEngine());
  if (physics_) physics_->AddStepListener(*this);
  // Stays pending while the rig is limp. Without the jump, the first pinned step would fling parts
  // across whatever gap had opened to their targets.
  teleportPending_ = true;
}

// The joints stay in the world, so a disabled rig still hangs together; OnDestroy takes them out.
void RagdollRig::OnDisable() {
  if (physics_) physics_->RemoveStepListener(*this);
}

void RagdollRig::OnDestroy() { DestroyJoints(); }

bool RagdollRig::OwnsBody(PhysicsBodyId body) const {
  for (const MuscleState& s : state_) {
    if (s.body == body) return true;
  }
  return false;
}

// Drive targets are not updated while the joints are off, so switching them on marks the drives
// stale and the next update sends them even if the value looks unchanged.
void RagdollRig::SetJointsActive(bool on) {
  jointsOn_ = on;
  if (!physics_) return;
  PhysicsWorld& world = physics_->World();
  for (MuscleState& s : state_) {
    if (s.joint.IsNull()) continue;
    world.SetJointEnabled(s.joint, on);
    if (on) s.driveStale = true;
  }
}

// Returns true when the rest of the step's work can be skipped. That skip is what lets the parts
// stay asleep, because setting a drive target wakes them.
bool RagdollRig::UpdateRest(float rigPin) {
  PhysicsWorld& world = physics_->World();
  if (resting_) {
    bool asleep = rigPin <= 0.0f;
    for (const MuscleState& s : state_) {
      // Parts of other types are left out, as their sleep state says nothing about the ragdoll
      // coming to rest.
      if (!s.body.IsNull() && world.GetType(s.body) == PhysicsBodyType::Dynamic && !world.IsSleeping(s.body))
        asleep = false;
    }
    if (asleep) return true;
    resting_ = false;  // pinned again, or a part was woken: back to the full work
    stillSteps_ = 0;
    for (MuscleState& s : state_) s.driveStale = true;
    return false;
  }
  if (rigPin > 0.0f) {
    stillSteps_ = 0;
    return false;
  }
  bool still = true;
  for (const MuscleState& s : state_) {
    if (s.body.IsNull() || world.GetType(s.body) != PhysicsBodyType::Dynamic) continue;
    // Squares are compared to save the roots: 0.05 m/s becomes 0.0025. One part over either limit
    // keeps the whole rig awake.
    if (world.GetLinearVelocity(s.body).SqrMagnitude() > kStillSpeed * kStillSpeed ||
        world.GetAngularVelocity(s.body).SqrMagnitude() > kStillSpin * kStillSpin) {
      still = false;
      break;
    }
  }
  // The still steps must be consecutive; a single moving step starts the count again.
  stillSteps_ = still ? stillSteps_ + 1 : 0;
  if (stillSteps_ < kStillStepsBeforeRest) return false;
  // Put to sleep together, since one dynamic part left awake would end the rest at the next check.
  for (const MuscleState& s : state_) {
    if (!s.body.IsNull()) world.Sleep(s.body);
  }
  resting_ = true;
  return true;
}

// Looks for a new contact between a part and something movable outside the rig. The flag is used
// by the next BeforePhysicsStep that gets past the rest check.
void RagdollRig::AfterPhysicsStep(float) {
  if (!physics_ || !built_) return;
  PhysicsWorld& world = physics_->World();
  for (const ContactEvent& e : world.ContactEnters()) {
    if (e.trigger) continue;  // an overlap pushes nothing
    const bool a = OwnsBody(e.a);
    const bool b = OwnsBody(e.b);
    if (a == b) continue;  // neither, or two parts of this rig
    const PhysicsBodyId other = a ? e.b : e.a;
    if (world.GetType(other) == PhysicsBodyType::Static) continue;  // the floor, the walls
    // Colliders of the rig's own object share the group without being listed as parts.
    if (group_ != 0 && world.GetCollisionGroup(other) == group_) continue;
    touched_ = true;
    return;
  }
}

void RagdollRig::DestroyJoints() {
  if (!physics_) return;
  PhysicsWorld& world = physics_->World();
  for (MuscleState& s : state_) {
    // A handle may have gone stale, so it is checked first. It is cleared in either case, which
    // makes a second call harmless.
    if (!s.joint.IsNull() && world.IsValid(s.joint)) world.DestroyJoint(s.joint);
    s.joint = {};
  }
}

// Needs state_ to be as long as muscles, so the caller compares the sizes first. A muscle without
// a body compares as the null id.
bool RagdollRig::PartsChanged() const {
  for (size_t i = 0; i < muscles.size(); ++i) {
    const PhysicsBody* rb = muscles[i].physicsBody.Get();
    if ((rb ? rb->Body() : PhysicsBodyId{}) != state_[i].body) return true;
  }
  return false;
}

void RagdollRig::Build() {
  // Must come before state_ is replaced, because the joint handles are kept there and would be
  // lost.
  DestroyJoints();
  // Set even when there is no physics, so that the missing world alone does not cause a new build
  // at the next step.
  built_ = true;
  state_.assign(muscles.size(), MuscleState{});
  jointsOn_ = true;  // new joints start switched on
  calmSteps_ = 0;
  resting_ = false;
  stillSteps_ = 0;
  if (!physics_) return;
  PhysicsWorld& world = physics_->World();
  // The group is kept across rebuilds, so colliders grouped earlier still match.
  if (group_ == 0) group_ = physics_->NewCollisionGroup();
  // The root's own colliders (its capsule, its trigger) enclose the parts.
  GroupCollidersOf(Object(), group_);

  for (size_t i = 0; i < muscles.size(); ++i) {
    Muscle& m = muscles[i];
    MuscleState& s = state_[i];
    // Whichever of the two references is missing is filled in from the other and written back into
    // the muscle, where later steps read it.
    if (!m.physicsBody && m.collider) m.physicsBody = m.collider->AttachedPhysicsBody();
    if (!m.collider && m.physicsBody) m.collider = m.physicsBody->Object().GetComponent<Collider>();
    if (PhysicsBody* rb = m.physicsBody.Get()) {
      GroupCollidersOf(rb->Object(), group_);
      s.body = rb->Body();
    } else if (Collider* c = m.collider.Get()) {
      c->SetCollisionGroup(group_);
    }
    if (!s.body.IsNull()) {
      const PhysicsPose pose = world.GetPose(s.body);
      // The centre of mass in the body's own frame. The pins aim this point at the target, as it
      // is the point the body's linear velocity refers to.
      s.comOffset = pose.rotation.Inverse() * (world.GetCenterOfMass(s.body) - pose.position);
    }
    if (const SceneNode* t = m.target.Get()) {
      // The search stops before i, so a target parent has a lower index and ReadTargets has
      // handled it by the time it is needed.
      for (size_t j = 0; j < i; ++j) {
        if (muscles[j].target.Get() == t->Parent()) s.targetParent = static_cast<int>(j);
      }
    }
  }

  // A second pass, since a muscle's parent may stand later in the list and both bodies must be
  // known before they can be joined.
  for (size_t i = 0; i < muscles.size(); ++i) {
    const Muscle& m = muscles[i];
    MuscleState& s = state_[i];
    if (m.parent < 0 || static_cast<size_t>(m.parent) >= muscles.size() || static_cast<size_t>(m.parent) == i) continue;
    const MuscleState& p = state_[static_cast<size_t>(m.parent)];
    if (s.body.IsNull() || p.body.IsNull()) continue;
    const PhysicsPose a = world.GetPose(p.body);
    const PhysicsPose b = world.GetPose(s.body);
    const Vec3 axis = m.twistAxis.SqrMagnitude() > 0.0f ? m.twistAxis.Normalized() : Vec3::Up();
    JointDesc d;
    d.bodyA = p.body;
    d.bodyB = s.body;
    // The part's origin seen from its parent. For upright parts at heights 1.29 and 1.57 this is
    // 0.28 straight up.
    d.anchorA = a.rotation.Inverse() * (b.position - a.position);
    d.anchorB = Vec3::Zero();
    // Turns the joint frame's x axis onto the bone, making x the twist axis and leaving y and z
    // for the swings.
    d.frameB = Quat::FromToRotation(Vec3::Right(), axis);
    // Chosen so that both frames coincide in the present pose, which therefore counts as zero
    // twist and swing.
    d.frameA = (a.rotation.Inverse() * b.rotation * d.frameB).Normalized();
    d.twistMin = m.twistMin;
    d.twistMax = m.twistMax;
    d.swingY = m.swingY;
    d.swingZ = m.swingZ;
    s.joint = world.CreateJoint(d);
    s.frameA = d.frameA;
    s.frameB = d.frameB;
  }
}

void RagdollRig::ReadTargets() {
  for (size_t i = 0; i < muscles.size(); ++i) {
    MuscleState& s = state_[i];
    const SceneNode* t = muscles[i].target.Get();
    // A muscle without a target keeps the pose values already in its state.
    if (!t) continue;
    if (s.targetParent >= 0) {
      // Parents come first in the list, so the parent target is already read.
      const MuscleState& p = state_[static_cast<size_t>(s.targetParent)];
      // Composed from the parent's result instead of walking up to the scene root again. An
      // unrotated parent at height 1 with scale 2 puts a child at local height 0.5 at world height
      // 2.
      s.targetPosition = p.targetPosition + p.targetRotation * Vec3::Scale(p.targetScale, t->LocalPosition());
      s.targetRotation = (p.targetRotation * t->LocalRotation()).Normalized();
      s.targetScale = Vec3::Scale(p.targetScale, t->LocalScale());
    } else {
      const WorldPose w = WorldPose::Of(*t);
      s.targetPosition = w.position;
      s.targetRotation = w.rotation;
      s.targetScale = w.scale;
    }
  }
}

void RagdollRig::TeleportToTargets() {
  // The loops index state_ by muscle, so the sizes must agree first.
  if (state_.size() != muscles.size()) Build();
  ReadTargets();
  for (size_t i = 0; i < muscles.size(); ++i) {
    PhysicsBody* rb = muscles[i].physicsBody.Get();
    if (!rb || !muscles[i].target) continue;
    rb->Teleport(state_[i].targetPosition, state_[i].targetRotation);
    // Speed gathered before the jump would carry the part straight off its target again.
    rb->SetVelocity({});
    rb->SetAngularVelocity({});
  }
}

void RagdollRig::BeforePhysicsStep(float h) {
  // The size test has to precede PartsChanged, which indexes state_ without checking.
  if (!built_ || state_.size() != muscles.size() || PartsChanged()) Build();
  if (!physics_) return;
  ReadTargets();
  const float rigPin = std::max(pinWeight, 0.0f);
  if (teleportPending_ && rigPin > 0.0f) {
    TeleportToTargets();
    teleportPending_ = false;
  }
  PhysicsWorld& world = physics_->World();
  // Comes after the teleport, which needs a pinned rig, and before any drive is set.
  if (UpdateRest(rigPin)) return;
  const Vec3 gravity = world.GetGravity();
  // Runs from unpinnedMuscleWeight at no pin up to 1 at full pin: a weight of 0.3 with the rig
  // pinned at 0.5 gives 0.3 + 0.7 x 0.5 = 0.65.
  const float strength = unpinnedMuscleWeight + (1.0f - unpinnedMuscleWeight) * math::Clamp01(rigPin);

  // Every part pinned in full and none touched: the pins alone put the parts on their targets.
  bool fullyPinned = true;
  for (size_t i = 0; i < muscles.size() && fullyPinned; ++i) {
    const MuscleState& s = state_[i];
    if (s.body.IsNull()) continue;
    if (!muscles[i].target || world.GetType(s.body) != PhysicsBodyType::Dynamic ||
        math::Clamp01(pinStrength * muscles[i].pinWeight * rigPin) < 1.0f)
      fullyPinned = false;
  }
  // A touch in the last step resets the count, so the joints are back on before this step is
  // solved.
  calmSteps_ = fullyPinned && !touched_ ? calmSteps_ + 1 : 0;
  touched_ = false;
  // The joints stay on for calm steps one to nine and go off at the tenth.
  const bool wantJoints = calmSteps_ < kCalmStepsBeforeJointsOff;
  if (wantJoints != jointsOn_) SetJointsActive(wantJoints);

  for (size_t i = 0; i < muscles.size(); ++i) {
    const Muscle& m = muscles[i];
    MuscleState& s = state_[i];
    if (s.body.IsNull() || !m.target) continue;

    const float k = math::Clamp01(pinStrength * m.pinWeight * rigPin);
    if (k > 0.0f && world.GetType(s.body) == PhysicsBodyType::Dynamic) {
      const PhysicsPose pose = world.GetPose(s.body);
      const Vec3 com = pose.position + pose.rotation * s.comOffset;
      const Vec3 targetCom = s.targetPosition + s.targetRotation * s.comOffset;
      // The velocity that lands on the target after this step's gravity.
      Vec3 wanted = (targetCom - com) / h;
      // The step adds gravity x h to the velocity, so the same amount is taken off beforehand.
      // Without this a pinned part would settle below its target.
      if (world.IsGravityEnabled(s.body)) wanted -= gravity * h;
      const Vec3 v = world.GetLinearVelocity(s.body);
      // k is the share of the gap closed. A gap of 0.1 m at h = 0.02 asks for 5 m/s; from rest
      // without gravity, k = 0.5 gives 2.5 m/s and covers half of it.
      world.SetLinearVelocity(s.body, v + (wanted - v) * k);
      // Target times inverse pose is the remaining turn in world axes, the frame of the angular
      // velocity; the other order would give it in the part's axes.
      const Vec3 wantedSpin = RotationVector(s.targetRotation * pose.rotation.Inverse()) / h;
      const Vec3 spin = world.GetAngularVelocity(s.body);
      world.SetAngularVelocity(s.body, spin + (wantedSpin - spin) * k);
    }

    if (s.joint.IsNull() || !jointsOn_) continue;
    const float stiffness = muscleSpring * std::max(m.muscleWeight, 0.0f) * strength;
    const float damping = muscleDamping * std::max(m.muscleDamper, 0.0f) * strength;
    if (stiffness != s.stiffness || damping != s.damping) {
      world.SetJointDrive(s.joint, stiffness, damping);
      s.stiffness = stiffness;
      s.damping = damping;
    }
    // Build makes a joint only when this index is in range, so parent must not change while the
    // joint exists.
    const MuscleState& p = state_[static_cast<size_t>(m.parent)];
    if (!muscles[static_cast<size_t>(m.parent)].target) continue;
    const Quat relative = p.targetRotation.Inverse() * s.targetRotation;
    // The target rotation carried over into the joint's frames. When the targets stand to one
    // another as the parts did at build time, it comes out as the identity.
    const Quat drive = (s.frameA.Inverse() * relative * s.frameB).Normalized();
    // Set only on change: every set wakes both parts.
    if (s.driveStale || !(drive == s.driveTarget)) {
      world.SetJointDriveTarget(s.joint, drive);
      s.driveTarget = drive;
      s.driveStale = false;
    }
  }
}

float RagdollRig::PositionError(int muscle) const {
  if (muscle < 0 || static_cast<size_t>(muscle) >= muscles.size()) return 0.0f;
  const Muscle& m = muscles[static_cast<size_t>(muscle)];
  const PhysicsBody* rb = m.physicsBody.Get();
  const SceneNode* target = m.target.Get();
  if (!rb || !target) return 0.0f;
  // Measured at the centre of mass: a part swinging about its joint keeps its node in place.
  const size_t i = static_cast<size_t>(muscle);
  // Before the first build there is no offset, and the node origins are compared instead.
  const Vec3 offset = i < state_.size() ? state_[i].comOffset : Vec3{};
  return Vec3::Distance(rb->Node().TransformPoint(offset), target->TransformPoint(offset));
}

// A muscle lacking its body or target counts as zero yet still divides the sum: three errors of
// 0.1 and one such muscle give 0.075.
float RagdollRig::MeanPositionError() const {
  if (muscles.empty()) return 0.0f;
  float sum = 0.0f;
  for (size_t i = 0; i < muscles.size(); ++i) sum += PositionError(static_cast<int>(i));
  return sum / static_cast<float>(muscles.size());
}

}  // namespace engine
