#include <gtest/gtest.h>

#include "engine/physics/PhysicsTestHelpers.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

using namespace physics_test;

TEST(PhysicsImpulse, ImpulseOffTheCentreMovesByImpulseOverMassAndSpinsTheWayItPushes) {
  struct Case {
    const char* name;
    Vec3 impulse;
    Vec3 pointFromCentre;
    float yawSign;  // sign of the spin about y: positive turns right
  };
  const Case cases[] = {
      // Pushing the right side forward turns the body left, the left side forward turns it right.
      {"right side forward", {0, 0, 4}, {0.5f, 0, 0}, -1},
      {"left side forward", {0, 0, 4}, {-0.5f, 0, 0}, 1},
      {"front pushed right", {4, 0, 0}, {0, 0, 0.5f}, 1},
      {"through the centre", {0, 0, 4}, {0, 0, 0}, 0},
  };
  for (const Case& c : cases) {
    PhysicsWorld world;
    world.SetGravity({0, 0, 0});
    PhysicsBodyDesc desc = Body(PhysicsBodyType::Dynamic, PhysicsShape::Box({0.5f, 0.5f, 0.5f}), {3, 1, 0});
    desc.mass = 2;
    desc.angularDamping = 0;
    // The centre of mass is the shape centre, off the body's own origin.
    desc.center = {0, 1, 0};
    const PhysicsBodyId body = world.CreateBody(desc);
    const Vec3 centre = world.GetCenterOfMass(body);
    world.ApplyImpulseAtPoint(body, c.impulse, centre + c.pointFromCentre);
    ExpectVecNear(world.GetLinearVelocity(body), c.impulse / 2.0f, 1e-6f);
    const Vec3 w = world.GetAngularVelocity(body);
    // A cube of side 1 and mass 2 has inertia 2/6 about every axis.
    const float expectedYaw = Vec3::Cross(c.pointFromCentre, c.impulse).y / (2.0f / 6.0f);
    EXPECT_NEAR(w.y, expectedYaw, 1e-4f) << c.name;
    EXPECT_EQ(w.y > 1e-6f ? 1.0f : (w.y < -1e-6f ? -1.0f : 0.0f), c.yawSign) << c.name;
    world.Step(kStep);
    // The spin shows in the pose: the body's forward turned to the right for a positive sign.
    const Vec3 forward = world.GetPose(body).rotation * Vec3::Forward();
    EXPECT_EQ(forward.x > 1e-4f ? 1.0f : (forward.x < -1e-4f ? -1.0f : 0.0f), c.yawSign) << c.name;
  }
}

TEST(PhysicsImpulse, ForcesActForOneStepAndOnlyOnDynamicBodies) {
  PhysicsWorld world;
  world.SetGravity({0, 0, 0});
  const PhysicsBodyId ball = world.CreateBody(Body(PhysicsBodyType::Dynamic, PhysicsShape::Sphere(0.5f), {0, 0, 0}));
  const PhysicsBodyId pinned =
      world.CreateBody(Body(PhysicsBodyType::Kinematic, PhysicsShape::Sphere(0.5f), {5, 0, 0}));
  world.ApplyForce(ball, {6, 0, 0});
  world.ApplyForce(pinned, {6, 0, 0});
  world.ApplyImpulse(pinned, {6, 0, 0});
  world.Step(kStep);
  world.Step(kStep);
  ExpectVecNear(world.GetLinearVelocity(ball), {6 * kStep, 0, 0}, 1e-5f);
  ExpectVecNear(world.GetLinearVelocity(pinned), {0, 0, 0}, 0);
  ExpectVecNear(world.GetPose(pinned).position, {5, 0, 0}, 0);
}

TEST(PhysicsImpulse, ImpulseWakesASleepingBody) {
  PhysicsWorld world;
  world.CreateBody(Body(PhysicsBodyType::Static, PhysicsShape::Box({5, 0.5f, 5}), {0, -0.5f, 0}));
  const PhysicsBodyId box =
      world.CreateBody(Body(PhysicsBodyType::Dynamic, PhysicsShape::Box({0.5f, 0.5f, 0.5f}), {0, 0.5f, 0}));
  for (int i = 0; i < 240 && !world.IsSleeping(box); ++i) world.Step(kStep);
  ASSERT_TRUE(world.IsSleeping(box));
  world.ApplyImpulse(box, {0, 5, 0});
  EXPECT_FALSE(world.IsSleeping(box));
  world.Step(kStep);
  EXPECT_GT(world.GetPose(box).position.y, 0.5f);
}

}  // namespace
}  // namespace engine
