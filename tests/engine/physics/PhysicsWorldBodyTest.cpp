/*
 * Drives PhysicsWorld through body handles and checks what a caller can observe: poses,
 * velocities, contact events and logged warnings. Most tests create a body, change one property,
 * step the world by kStep and compare with a value worked out by hand. Setters that take effect at
 * once are read back without a step, while kinematic targets, gravity and contacts need one.
 * Misuse is expected to leave the bodies as they were and to log a message, which the fixture's
 * capture records.
 */
#include <gtest/gtest.h>

#include "engine/log/Log.h"
#include "engine/physics/PhysicsTestHelpers.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

using namespace physics_test;

// Keeps the expected warnings off the console while the capture still collects them. The capture
// spans the whole test, so a test that counts messages or looks for one per case has to clear it
// first.
class PhysicsWorldBody : public ::testing::Test {
 protected:
  PhysicsWorldBody() { Log::SetConsoleEnabled(false); }
  ~PhysicsWorldBody() override { Log::SetConsoleEnabled(true); }

  PhysicsWorld world;
  LogCapture log;
};

TEST_F(PhysicsWorldBody, StaleHandlesAreRecognisedAndNeverReachTheSlotsNextBody) {
  const PhysicsBodyId first = world.CreateBody(Body(PhysicsBodyType::Dynamic, PhysicsShape::Sphere(0.5f), {1, 2, 3}));
  EXPECT_TRUE(world.IsValid(first));
  EXPECT_FALSE(world.IsValid(PhysicsBodyId{}));
  world.DestroyBody(first);
  EXPECT_FALSE(world.IsValid(first));
  EXPECT_EQ(world.BodyCount(), 0);

  PhysicsBodyDesc desc = Body(PhysicsBodyType::Dynamic, PhysicsShape::Sphere(0.5f), {4, 5, 6});
  desc.userValue = 9;
  const PhysicsBodyId second = world.CreateBody(desc);
  // The rest of the test depends on the slot being reused: with a different index, the old handle
  // could not reach the new body anyway. The handles must still differ, so the index alone doesn't
  // identify a body.
  ASSERT_EQ(second.index, first.index);
  EXPECT_NE(second, first);
  EXPECT_EQ(world.BodyCount(), 1);

  log.Clear();
  world.SetPose(first, {0, 0, 0}, Quat::Identity());
  world.ApplyImpulse(first, {100, 0, 0});
  world.DestroyBody(first);
  EXPECT_EQ(world.GetUserValue(first), 0u);
  // One warning for each of the four calls since the clear: SetPose, ApplyImpulse, DestroyBody and
  // GetUserValue. The getter also falls back to 0, which can't be confused with the second body's
  // 9.
  EXPECT_EQ(log.Count("PhysicsWorld: invalid body handle"), 4);
  ExpectVecNear(world.GetPose(second).position, {4, 5, 6}, 0);
  ExpectVecNear(world.GetLinearVelocity(second), {0, 0, 0}, 0);
  EXPECT_EQ(world.GetUserValue(second), 9u);
  EXPECT_EQ(world.BodyCount(), 1);
}

TEST_F(PhysicsWorldBody, UnusableDescriptionsAreRefused) {
  struct Case {
    const char* name;
    PhysicsBodyDesc desc;
    const char* message;
  };
  // Starts from a usable description and lets edit spoil one field, so each case has a single
  // reason to be refused.
  const auto make = [](PhysicsBodyType type, PhysicsShape shape, auto&& edit) {
    PhysicsBodyDesc d = Body(type, std::move(shape), {0, 0, 0});
    edit(d);
    return d;
  };
  const auto none = [](PhysicsBodyDesc&) {};
  // Three vertices, so 3 is the first index out of range, and a list of two indices can't form a
  // triangle.
  const std::vector<Vec3> tri = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  const Case cases[] = {
      {"moving mesh", make(PhysicsBodyType::Kinematic, PhysicsShape::TriangleMesh(tri, {0, 1, 2}), none),
       "PhysicsWorld: a triangle mesh body must be static"},
      {"mesh index", make(PhysicsBodyType::Static, PhysicsShape::TriangleMesh(tri, {0, 1, 3}), none),
       "PhysicsWorld: a triangle mesh index is out of range"},
      {"mesh triple", make(PhysicsBodyType::Static, PhysicsShape::TriangleMesh(tri, {0, 1}), none),
       "PhysicsWorld: a triangle mesh needs three indices per triangle"},
      {"sphere radius", make(PhysicsBodyType::Dynamic, PhysicsShape::Sphere(0), none),
       "PhysicsWorld: a sphere needs a positive radius"},
      {"box extent", make(PhysicsBodyType::Static, PhysicsShape::Box({1, 0, 1}), none),
       "PhysicsWorld: a box needs positive half extents"},
      {"layer 32", make(PhysicsBodyType::Static, PhysicsShape::Sphere(1), [](PhysicsBodyDesc& d) { d.layer = 32; }),
       "PhysicsWorld: layer out of range"},
      {"massless dynamic",
       make(PhysicsBodyType::Dynamic, PhysicsShape::Sphere(1), [](PhysicsBodyDesc& d) { d.mass = 0; }),
       "PhysicsWorld: a dynamic body needs a positive mass"},
  };
  for (const Case& c : cases) {
    // Without this, a message from an earlier case could satisfy the check for a later one.
    log.Clear();
    EXPECT_TRUE(world.CreateBody(c.desc).IsNull()) << c.name;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, c.message)) << c.name;
  }
  EXPECT_EQ(world.BodyCount(), 0);
}

TEST_F(PhysicsWorldBody, PoseIsOfTheBodysFrameWhileMassSitsAtTheShapeCentre) {
  PhysicsBodyDesc desc = Body(PhysicsBodyType::Dynamic, PhysicsShape::Capsule(0.3f, 1.8f), {2, 0, 0});
  desc.center = {0, 0.9f, 0};
  desc.rotation = Quat::Euler(0, 0, 90);  // the capsule's up axis now points to -x
  // Gravity would pull the centre of mass away during the 30 steps, and damping would leave the
  // turn short of 90 degrees.
  desc.gravityEnabled = false;
  desc.angularDamping = 0;
  const PhysicsBodyId body = world.CreateBody(desc);
  // The offset (0, 0.9, 0) turned by 90 degrees about z becomes (-0.9, 0, 0), which puts the
  // centre at x = 1.1. The capsule's full height of 1.8 now lies along x, from 0.2 to 2.0, and its
  // radius of 0.3 is what remains in y.
  ExpectVecNear(world.GetCenterOfMass(body), {2 - 0.9f, 0, 0}, 1e-5f);
  const PhysicsAabb box = world.GetAabb(body);
  EXPECT_NEAR(box.min.x, 2 - 1.8f, 0.05f);
  EXPECT_NEAR(box.max.x, 2.0f, 0.05f);
  EXPECT_NEAR(box.max.y, 0.3f, 0.05f);
  // A quarter turn about the centre of mass swings the body's own origin round it.
  world.SetAngularVelocity(body, {0, 0, math::kPi / 2 / (30 * kStep)});
  for (int i = 0; i < 30; ++i) world.Step(kStep);
  const PhysicsPose pose = world.GetPose(body);
  ExpectVecNear(world.GetCenterOfMass(body), {2 - 0.9f, 0, 0}, 1e-3f);
  // At 180 degrees the offset from origin to centre is (0, -0.9, 0), so the origin lies 0.9 above
  // the fixed centre (1.1, 0, 0).
  ExpectVecNear(pose.position, {1.1f, 0.9f, 0}, 1e-3f);
  EXPECT_NEAR(Quat::Angle(pose.rotation, Quat::Euler(0, 0, 180)), 0.0f, 0.1f);
}

TEST_F(PhysicsWorldBody, KinematicTargetIsReachedAtTheNextStepWithTheImpliedVelocity) {
  const PhysicsBodyId body = world.CreateBody(Body(PhysicsBodyType::Kinematic, PhysicsShape::Sphere(0.5f), {0, 0, 0}));
  world.SetKinematicTarget(body, {0.1f, 0, 0}, Quat::Euler(0, 6, 0));
  // Setting the target moves nothing yet; the pose changes in the step, which also derives the
  // velocity as distance over step time: 0.1 / kStep along x and 6 degrees / kStep about y.
  ExpectVecNear(world.GetPose(body).position, {0, 0, 0}, 0);
  world.Step(kStep);
  const PhysicsPose pose = world.GetPose(body);
  ExpectVecNear(pose.position, {0.1f, 0, 0}, 1e-6f);
  EXPECT_NEAR(Quat::Angle(pose.rotation, Quat::Euler(0, 6, 0)), 0.0f, 1e-2f);
  ExpectVecNear(world.GetLinearVelocity(body), {0.1f / kStep, 0, 0}, 1e-3f);
  ExpectVecNear(world.GetAngularVelocity(body), {0, 6 * math::kDegToRad / kStep, 0}, 1e-2f);
  // No target: the body rests, no gravity on it.
  world.Step(kStep);
  // The target was used up by the first step, so the body stays put and its implied velocity drops
  // to zero instead of carrying it on.
  ExpectVecNear(world.GetPose(body).position, {0.1f, 0, 0}, 1e-6f);
  ExpectVecNear(world.GetLinearVelocity(body), {0, 0, 0}, 1e-6f);
  // A teleport implies no velocity.
  world.SetPose(body, {5, 0, 0}, Quat::Identity());
  world.Step(kStep);
  ExpectVecNear(world.GetLinearVelocity(body), {0, 0, 0}, 1e-6f);
  // A target is for kinematic bodies only.
  const PhysicsBodyId ball = world.CreateBody(Body(PhysicsBodyType::Dynamic, PhysicsShape::Sphere(0.5f), {0, 5, 0}));
  world.SetKinematicTarget(ball, {0, 9, 0}, Quat::Identity());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "PhysicsWorld: a kinematic target needs a kinematic body"));
}

TEST_F(PhysicsWorldBody, KinematicGoingLimpKeepsItsMotionThenFalls) {
  const PhysicsBodyId part =
      world.CreateBody(Body(PhysicsBodyType::Kinematic, PhysicsShape::Capsule(0.1f, 0.5f), {0, 2, 0}));
  // Moves 0.05 per step for three steps, so the body has an implied velocity of 0.05 / kStep when
  // it is released.
  for (int i = 1; i <= 3; ++i) {
    world.SetKinematicTarget(part, {0.05f * static_cast<float>(i), 2, 0}, Quat::Identity());
    world.Step(kStep);
  }
  world.SetKinematic(part, false);
  EXPECT_EQ(world.GetType(part), PhysicsBodyType::Dynamic);
  world.Step(kStep);
  const Vec3 v = world.GetLinearVelocity(part);
  // The sideways speed survives the switch to dynamic, and the single step since then has added
  // exactly one step of gravity.
  EXPECT_NEAR(v.x, 0.05f / kStep, 1e-3f);
  EXPECT_NEAR(v.y, -9.81f * kStep, 1e-3f);
  world.SetKinematic(part, true);
  // The body was moving when it was switched back. With no target set it must stop dead rather
  // than coast on its old velocity.
  const Vec3 held = world.GetPose(part).position;
  world.Step(kStep);
  ExpectVecNear(world.GetPose(part).position, held, 1e-6f);
  ExpectVecNear(world.GetLinearVelocity(part), {0, 0, 0}, 1e-6f);

  const PhysicsBodyId ground =
      world.CreateBody(Body(PhysicsBodyType::Static, PhysicsShape::Box({1, 1, 1}), {0, -5, 0}));
  world.SetKinematic(ground, true);
  EXPECT_EQ(world.GetType(ground), PhysicsBodyType::Static);
  EXPECT_TRUE(log.Contains("PhysicsWorld: a static body cannot become kinematic or dynamic"));
}

TEST_F(PhysicsWorldBody, GravityCanBeSwitchedPerBodyAndForTheWorld) {
  const PhysicsBodyId floating =
      world.CreateBody(Body(PhysicsBodyType::Dynamic, PhysicsShape::Sphere(0.5f), {0, 0, 0}));
  const PhysicsBodyId falling = world.CreateBody(Body(PhysicsBodyType::Dynamic, PhysicsShape::Sphere(0.5f), {5, 0, 0}));
  world.SetGravityEnabled(floating, false);
  world.Step(kStep);
  ExpectVecNear(world.GetLinearVelocity(floating), {0, 0, 0}, 0);
  EXPECT_NEAR(world.GetLinearVelocity(falling).y, -9.81f * kStep, 1e-5f);
  world.SetGravity({0, 0, 2});
  world.Step(kStep);
  ExpectVecNear(world.GetLinearVelocity(floating), {0, 0, 0}, 0);
  // Only z is compared, because the ball keeps the downward speed it gained under the earlier
  // gravity.
  EXPECT_NEAR(world.GetLinearVelocity(falling).z, 2 * kStep, 1e-5f);
  // Switching a body's gravity back on after a world change uses the world's current gravity.
  world.SetGravityEnabled(floating, true);
  world.Step(kStep);
  // One step's worth, 2 * kStep: the steps spent without gravity are not made up for.
  ExpectVecNear(world.GetLinearVelocity(floating), {0, 0, 2 * kStep}, 1e-5f);
}

TEST_F(PhysicsWorldBody, DisabledBodyNeitherMovesNorCollidesAndComesBackWhereItWas) {
  const PhysicsBodyId ball = world.CreateBody(Body(PhysicsBodyType::Dynamic, PhysicsShape::Sphere(0.5f), {0, 3, 0}));
  world.SetEnabled(ball, false);
  EXPECT_FALSE(world.IsEnabled(ball));
  for (int i = 0; i < 10; ++i) world.Step(kStep);
  // The tolerance is zero because a disabled body must not drift at all, even over ten steps under
  // gravity.
  ExpectVecNear(world.GetPose(ball).position, {0, 3, 0}, 0);
  world.SetEnabled(ball, true);
  world.Step(kStep);
  EXPECT_LT(world.GetPose(ball).position.y, 3.0f);
}

TEST_F(PhysicsWorldBody, LayerChangeAppliesToContacts) {
  world.SetGravity({0, 0, 0});
  world.SetLayerCollision(4, 6, false);
  // The centres are 0.5 apart and the radii add up to 1, so the spheres overlap throughout. Being
  // kinematic with no target, they stay there, which leaves the layers as the only thing that can
  // start or end the contact.
  const PhysicsBodyId a = world.CreateBody(Body(PhysicsBodyType::Kinematic, PhysicsShape::Sphere(0.5f), {0, 0, 0}, 4));
  const PhysicsBodyId b =
      world.CreateBody(Body(PhysicsBodyType::Kinematic, PhysicsShape::Sphere(0.5f), {0.5f, 0, 0}, 6));
  world.Step(kStep);
  EXPECT_EQ(CountEnters(world, a, b), 0);
  world.SetLayer(b, 5);
  EXPECT_EQ(world.GetLayer(b), 5);
  world.Step(kStep);
  EXPECT_EQ(CountEnters(world, a, b), 1);
  world.SetLayer(a, 6);
  world.SetLayer(b, 4);
  // The pair is now 6 and 4, the reverse of the order given to SetLayerCollision. The contact must
  // end all the same, so the rule holds both ways round.
  world.Step(kStep);
  EXPECT_EQ(CountExits(world, a, b), 1);
}

TEST_F(PhysicsWorldBody, MassAndGravityStateSurviveTypeSwitches) {
  PhysicsBodyDesc desc = Body(PhysicsBodyType::Kinematic, PhysicsShape::Box({0.5f, 0.5f, 0.5f}), {0, 0, 0});
  // Mass and gravity are given while the body is kinematic and have no visible effect until it
  // becomes dynamic.
  desc.mass = 4;
  desc.gravityEnabled = false;
  const PhysicsBodyId body = world.CreateBody(desc);
  world.SetKinematic(body, false);
  world.ApplyImpulse(body, {8, 0, 0});
  world.Step(kStep);
  // 8 / 4 = 2 along x, and no fall in y, so both the mass and the disabled gravity came through
  // the switch.
  ExpectVecNear(world.GetLinearVelocity(body), {2, 0, 0}, 1e-5f);
  world.SetMass(body, 8);
  world.ApplyImpulse(body, {8, 0, 0});
  // The new mass leaves the existing speed of 2 alone, and the second impulse adds 8 / 8 = 1. No
  // step is needed, since an impulse changes the velocity at once.
  ExpectVecNear(world.GetLinearVelocity(body), {3, 0, 0}, 1e-5f);
  EXPECT_EQ(world.GetMass(body), 8.0f);
  world.SetMass(body, 0);
  EXPECT_TRUE(log.Contains("PhysicsWorld: a mass must be positive and on a moving body"));
  // The refused zero must leave the earlier mass in place.
  EXPECT_EQ(world.GetMass(body), 8.0f);
}

}  // namespace
}  // namespace engine
