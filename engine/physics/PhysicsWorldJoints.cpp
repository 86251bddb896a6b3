// Ragdoll joints of PhysicsWorld: a ball joint with Euler-angle limits and a spring drive, on
// Bullet's six-degree spring constraint with the three linear axes locked.
#include <cmath>

#include "engine/log/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/PhysicsWorldState.h"

namespace engine {
namespace {

using detail::JointRecord;
using detail::ToBt;

// Bullet's angular axes in the constraint's degree-of-freedom numbering.
constexpr int kFirstAngularAxis = 3;
// How much of the remaining way to a limit a part may close in one step. Bullet's 0.2 makes every
// swing crawl towards its limit, which reads as a stiff, damped ragdoll; near 1 the part swings
// freely and stops at the limit.
constexpr btScalar kLimitErp = 0.8f;
// How much of an anchor's drift is corrected per step; Bullet's 0.2 lets a part trail behind a
// parent carried by animation.
constexpr btScalar kAnchorErp = 0.8f;

bool LimitsAreSound(const JointDesc& d) {
  const auto within = [](float v, float lo, float hi) { return std::isfinite(v) && v >= lo && v <= hi; };
  // The middle axis of an x-y-z decomposition cannot pass a quarter turn.
  return within(d.twistMin, -180.0f, 180.0f) && within(d.twistMax, -180.0f, 180.0f) && d.twistMin <= d.twistMax &&
         within(d.swingY, 0.0f, 89.0f) && within(d.swingZ, 0.0f, 180.0f);
}

// The constraint measures B's frame against A's with matrixToEulerXYZ, whose angles (a, b, c) are
// those of Rz(-c) Ry(-b) Rx(-a): our twist t about x is -a, our swings about y and z are -b and -c.
void SetDriveTarget(btGeneric6DofSpring2Constraint& c, const Quat& target) {
  // The spring rests at the target's angles in the constraint's own decomposition.
  btVector3 angles;
  btGeneric6DofSpring2Constraint::matrixToEulerXYZ(btMatrix3x3(ToBt(target.Normalized())), angles);
  for (int i = 0; i < 3; ++i) c.setEquilibriumPoint(kFirstAngularAxis + i, angles[i]);
}

void SetDrive(btGeneric6DofSpring2Constraint& c, float stiffness, float damping) {
  const bool on = stiffness > 0.0f || damping > 0.0f;
  for (int i = kFirstAngularAxis; i < kFirstAngularAxis + 3; ++i) {
    c.enableSpring(i, on);
    c.setStiffness(i, stiffness);
    c.setDamping(i, damping);
  }
}

}  // namespace

PhysicsJointId PhysicsWorld::CreateJoint(const JointDesc& desc) {
  detail::PhysicsWorldState& s = *state_;
  detail::BodyRecord* a = s.Require(desc.bodyA);
  detail::BodyRecord* b = s.Require(desc.bodyB);
  if (!a || !b) return {};
  if (a == b) {
    Log::Warning("PhysicsWorld: a joint needs two different bodies");
    return {};
  }
  if (!LimitsAreSound(desc)) {
    Log::Warning("PhysicsWorld: joint limits out of range");
    return {};
  }
  if (!(desc.driveStiffness >= 0.0f) || !(desc.driveDamping >= 0.0f)) {
    Log::Warning("PhysicsWorld: a joint drive cannot be negative");
    return {};
  }
  // Frames are given in the bodies' own frames; Bullet's bodies sit at their shape centres.
  const btTransform frameA(ToBt(desc.frameA.Normalized()), ToBt(desc.anchorA - a->center));
  const btTransform frameB(ToBt(desc.frameB.Normalized()), ToBt(desc.anchorB - b->center));
  auto constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*a->body, *b->body, frameA, frameB, RO_XYZ);
  constraint->setLinearLowerLimit(btVector3(0, 0, 0));
  constraint->setLinearUpperLimit(btVector3(0, 0, 0));
  const float k = math::kDegToRad;
  constraint->setAngularLowerLimit(btVector3(-desc.twistMax * k, -desc.swingY * k, -desc.swingZ * k));
  constraint->setAngularUpperLimit(btVector3(-desc.twistMin * k, desc.swingY * k, desc.swingZ * k));
  for (int i = 0; i < 6; ++i) {
    constraint->setParam(BT_CONSTRAINT_STOP_ERP, i < kFirstAngularAxis ? kAnchorErp : kLimitErp, i);
  }
  SetDrive(*constraint, desc.driveStiffness, desc.driveDamping);
  SetDriveTarget(*constraint, desc.driveTarget);

  uint32_t index;
  if (!s.freeJoints.empty()) {
    index = s.freeJoints.back();
    s.freeJoints.pop_back();
  } else {
    index = static_cast<uint32_t>(s.joints.size());
    s.joints.emplace_back();
  }
  JointRecord& j = s.joints[index];
  j.constraint = std::move(constraint);
  j.alive = true;
  j.bodyA = desc.bodyA.index;
  j.bodyB = desc.bodyB.index;
  j.collideConnected = desc.collideConnected;
  j.inWorld = a->enabled && b->enabled;
  if (j.inWorld) s.world.addConstraint(j.constraint.get(), !desc.collideConnected);
  if (!desc.collideConnected) s.DropPairs(*b);
  a->body->activate(true);
  b->body->activate(true);
  ++s.jointCount;
  return {index, j.generation};
}

void PhysicsWorld::DestroyJoint(PhysicsJointId id) {
  if (state_->Require(id)) state_->DestroyJoint(id.index);
}

bool PhysicsWorld::IsValid(PhysicsJointId id) const { return state_->Find(id) != nullptr; }

int PhysicsWorld::JointCount() const { return state_->jointCount; }

void PhysicsWorld::SetJointDriveTarget(PhysicsJointId id, Quat target) {
  JointRecord* j = state_->Require(id);
  if (!j) return;
  SetDriveTarget(*j->constraint, target);
  state_->bodies[j->bodyA].body->activate(true);
  state_->bodies[j->bodyB].body->activate(true);
}

void PhysicsWorld::SetJointDrive(PhysicsJointId id, float stiffness, float damping) {
  JointRecord* j = state_->Require(id);
  if (!j) return;
  if (!(stiffness >= 0.0f) || !(damping >= 0.0f)) {
    Log::Warning("PhysicsWorld: a joint drive cannot be negative");
    return;
  }
  SetDrive(*j->constraint, stiffness, damping);
  state_->bodies[j->bodyA].body->activate(true);
  state_->bodies[j->bodyB].body->activate(true);
}

void PhysicsWorld::SetJointEnabled(PhysicsJointId id, bool enabled) {
  JointRecord* j = state_->Require(id);
  if (!j || j->constraint->isEnabled() == enabled) return;
  j->constraint->setEnabled(enabled);
  if (enabled) {
    state_->bodies[j->bodyA].body->activate(true);
    state_->bodies[j->bodyB].body->activate(true);
  }
}

bool PhysicsWorld::IsJointEnabled(PhysicsJointId id) const {
  const JointRecord* j = state_->Require(id);
  return j && j->constraint->isEnabled();
}

Quat PhysicsWorld::GetJointRotation(PhysicsJointId id) const {
  const JointRecord* j = state_->Require(id);
  if (!j) return {};
  const btGeneric6DofSpring2Constraint& c = *j->constraint;
  const btTransform a = state_->bodies[j->bodyA].body->getWorldTransform() * c.getFrameOffsetA();
  const btTransform b = state_->bodies[j->bodyB].body->getWorldTransform() * c.getFrameOffsetB();
  return detail::FromBt((a.getRotation().inverse() * b.getRotation()).normalized());
}

}  // namespace engine
