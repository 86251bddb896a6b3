#include <gtest/gtest.h>

#include <cmath>

#include "engine/log/Log.h"
#include "engine/physics/PhysicsTestHelpers.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

using namespace physics_test;

// A kinematic shoulder with an arm of 1 kg hanging from it under gravity; the arm's own origin is
// at the joint, its capsule below.
struct HangingArm {
  HangingArm() {
    Log::SetConsoleEnabled(false);
    shoulder = world.CreateBody(Body(PhysicsBodyType::Kinematic, PhysicsShape::Sphere(0.1f), {0, 2, 0}));
    PhysicsBodyDesc arm = Body(PhysicsBodyType::Dynamic, PhysicsShape::Capsule(0.05f, 0.6f), {0, 2, 0});
    arm.center = {0, -0.3f, 0};
    arm.angularDamping = 0.3f;
    this->arm = world.CreateBody(arm);
  }
  ~HangingArm() { Log::SetConsoleEnabled(true); }

  JointDesc Desc(float stiffness, float damping) const {
    JointDesc d;
    d.bodyA = shoulder;
    d.bodyB = arm;
    d.swingZ = 80;
    d.driveStiffness = stiffness;
    d.driveDamping = damping;
    d.driveTarget = Quat::Euler(0, 0, 60);
    return d;
  }

  // Angle in degrees between the joint's rotation and its target after two seconds.
  float SettledError(PhysicsJointId joint) {
    for (int i = 0; i < 120; ++i) world.Step(kStep);
    return Quat::Angle(world.GetJointRotation(joint), Quat::Euler(0, 0, 60));
  }

  PhysicsWorld world;
  PhysicsBodyId shoulder, arm;
};

TEST(PhysicsJoint, DriveErrorShrinksAsStiffnessGrows) {
  float previous = 0;
  const float stiffnesses[] = {0.0f, 2.0f, 6.0f, 15.0f};
  for (float k : stiffnesses) {
    HangingArm fresh;
    const PhysicsJointId joint = fresh.world.CreateJoint(fresh.Desc(k, 0.5f));
    ASSERT_TRUE(fresh.world.IsValid(joint));
    const float error = fresh.SettledError(joint);
    if (k == 0.0f) {
      // No drive: the arm hangs straight down, the whole target angle away.
      EXPECT_NEAR(error, 60.0f, 1.0f);
    } else {
      EXPECT_LT(error, previous) << k;
    }
    previous = error;
  }
  EXPECT_LT(previous, 10.0f);
}

TEST(PhysicsJoint, DriveTurnsTheArmTheWayTheTargetSays) {
  HangingArm r;
  const PhysicsJointId joint = r.world.CreateJoint(r.Desc(15, 0.5f));
  EXPECT_LT(r.SettledError(joint), 10.0f);
  // Euler z of 60 turns the arm's down axis towards +x: its centre of mass swings that way.
  EXPECT_GT(r.world.GetCenterOfMass(r.arm).x, 0.2f);
  r.world.SetJointDriveTarget(joint, Quat::Euler(0, 0, -60));
  for (int i = 0; i < 120; ++i) r.world.Step(kStep);
  EXPECT_LT(r.world.GetCenterOfMass(r.arm).x, -0.2f);
  EXPECT_LT(Quat::Angle(r.world.GetJointRotation(joint), Quat::Euler(0, 0, -60)), 10.0f);
}

TEST(PhysicsJoint, JointKeepsTheAnchorsTogetherAndTheLimitHolds) {
  HangingArm r;
  JointDesc d = r.Desc(0, 0);
  d.swingZ = 50;
  const PhysicsJointId joint = r.world.CreateJoint(d);
  // The arm is struck at its lower end while the shoulder is carried sideways.
  r.world.ApplyImpulseAtPoint(r.arm, {1.5f, 0, 0}, {0, 1.4f, 0});
  float widest = 0;
  for (int i = 1; i <= 60; ++i) {
    r.world.SetKinematicTarget(r.shoulder, {0.01f * static_cast<float>(i), 2, 0}, Quat::Identity());
    r.world.Step(kStep);
    widest = std::max(widest, Quat::Angle(r.world.GetJointRotation(joint), Quat::Identity()));
    ExpectVecNear(r.world.GetPose(r.arm).position, r.world.GetPose(r.shoulder).position, 5e-3f);
  }
  // It swings freely well into its range but not past the limit.
  EXPECT_LT(widest, 50.0f + 2.0f);
  EXPECT_GT(widest, 35.0f);
}

TEST(PhysicsJoint, TwistLimitsAreOnTheSideTheyAreGivenFor) {
  struct Case {
    float target;
    float expected;
  };
  // A twist range of 0 to 60 degrees: +40 is reachable, -40 stops at 0.
  const Case cases[] = {{40, 40}, {-40, 0}};
  for (const Case& c : cases) {
    HangingArm r;
    r.world.SetGravity({0, 0, 0});
    JointDesc d = r.Desc(15, 0.5f);
    d.frameA = d.frameB = Quat::Euler(0, 0, -90);  // the twist axis (frame x) along the arm
    d.twistMin = 0;
    d.twistMax = 60;
    d.driveTarget = Quat::AngleAxis(c.target, Vec3::Right());
    const PhysicsJointId joint = r.world.CreateJoint(d);
    for (int i = 0; i < 120; ++i) r.world.Step(kStep);
    // The frames turn x onto the arm's down axis, so the twist is a turn about down.
    const Quat armTurn = r.world.GetPose(r.arm).rotation;
    EXPECT_NEAR(Quat::Angle(armTurn, Quat::AngleAxis(c.expected, Vec3::Down())), 0.0f, 3.0f) << c.target;
    EXPECT_TRUE(r.world.IsValid(joint));
  }
}

TEST(PhysicsJoint, SwitchingTheDriveOffLetsThePartHang) {
  HangingArm r;
  const PhysicsJointId joint = r.world.CreateJoint(r.Desc(15, 0.5f));
  ASSERT_LT(r.SettledError(joint), 10.0f);
  r.world.SetJointDrive(joint, 0, 0);
  // Limp, it swings back through the vertical; a drive still on would hold it out to the side.
  float leftmost = 1;
  for (int i = 0; i < 60; ++i) {
    r.world.Step(kStep);
    leftmost = std::min(leftmost, r.world.GetCenterOfMass(r.arm).x);
  }
  EXPECT_LT(leftmost, -0.1f);
}

TEST(PhysicsJoint, DestroyingABodyDestroysItsJoints) {
  HangingArm r;
  const PhysicsBodyId hand =
      r.world.CreateBody(Body(PhysicsBodyType::Dynamic, PhysicsShape::Sphere(0.05f), {0, 1.4f, 0}));
  JointDesc wrist;
  wrist.bodyA = r.arm;
  wrist.bodyB = hand;
  wrist.anchorA = {0, -0.6f, 0};
  const PhysicsJointId elbow = r.world.CreateJoint(r.Desc(1, 0));
  const PhysicsJointId wristJoint = r.world.CreateJoint(wrist);
  EXPECT_EQ(r.world.JointCount(), 2);
  r.world.DestroyBody(r.arm);
  EXPECT_FALSE(r.world.IsValid(elbow));
  EXPECT_FALSE(r.world.IsValid(wristJoint));
  EXPECT_EQ(r.world.JointCount(), 0);
  // The hand now falls freely.
  r.world.Step(kStep);
  EXPECT_NEAR(r.world.GetLinearVelocity(hand).y, -9.81f * kStep, 1e-4f);
}

TEST(PhysicsJoint, DisabledPartIdlesItsJointUntilEnabledAgain) {
  HangingArm r;
  const PhysicsJointId joint = r.world.CreateJoint(r.Desc(0, 0));
  r.world.SetEnabled(r.arm, false);
  for (int i = 1; i <= 10; ++i) {
    r.world.SetKinematicTarget(r.shoulder, {0.05f * static_cast<float>(i), 2, 0}, Quat::Identity());
    r.world.Step(kStep);
  }
  ExpectVecNear(r.world.GetPose(r.arm).position, {0, 2, 0}, 0);
  r.world.SetEnabled(r.arm, true);
  for (int i = 0; i < 30; ++i) r.world.Step(kStep);
  EXPECT_TRUE(r.world.IsValid(joint));
  ExpectVecNear(r.world.GetPose(r.arm).position, r.world.GetPose(r.shoulder).position, 0.02f);
}

TEST(PhysicsJoint, UnsoundJointsAreRefused) {
  HangingArm r;
  LogCapture log;
  JointDesc same = r.Desc(0, 0);
  same.bodyB = r.shoulder;
  EXPECT_TRUE(r.world.CreateJoint(same).IsNull());
  EXPECT_TRUE(log.Contains("PhysicsWorld: a joint needs two different bodies"));
  JointDesc wide = r.Desc(0, 0);
  wide.swingY = 90;
  EXPECT_TRUE(r.world.CreateJoint(wide).IsNull());
  EXPECT_TRUE(log.Contains("PhysicsWorld: joint limits out of range"));
  EXPECT_EQ(r.world.JointCount(), 0);
}

}  // namespace
}  // namespace engine
