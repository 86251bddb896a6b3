// PhysicsBody: impulses, run-time switches between kinematic and dynamic, direct field writes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/MathUtil.h"
#include "tests/engine/physics/components/PhysicsSceneHelpers.h"

namespace engine {
namespace {

using physcomp_test::ExpectNear;
using physcomp_test::kStep;
using physcomp_test::PhysicsScene;

// The expected velocity is the impulse over the mass, and the expected spin is offset x impulse
// over the inertia of 1/3. On the right edge that is (0, 0, 2) / 2 = (0, 0, 1) and (0, -1, 0) /
// (1/3) = (0, -3, 0); at the centre the arm is zero and so is the spin.
TEST(PhysicsBody, AnImpulseAtAPointPushesAndSpinsTheBodyAsItsArmSays) {
  // A unit cube of 2 kg: inertia m/6 about every axis through its centre.
  struct Case {
    const char* name;
    Vec3 impulse;
    Vec3 offset;  // from the centre of mass
  };
  const Case cases[] = {
      {"through the centre", {0, 0, 2}, {0, 0, 0}},
      {"on the right edge", {0, 0, 2}, {0.5f, 0, 0}},
      {"on the top, sideways", {1, 0, 0}, {0, 0.5f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PhysicsScene s;
    SceneObject& cube = s.Object("Cube", {0, 3, 0});
    s.Box(cube, {1, 1, 1});
    PhysicsBody& rb = s.Body(cube, false, false, 2.0f);
    // The closed formulas below hold only if nothing slows the cube down.
    rb.SetDrag(0.0f, 0.0f);
    // The default mode is an impulse: the velocities are read below before any frame has run.
    rb.AddForceAtPosition(c.impulse, cube.Node().Position() + c.offset);
    const float inertia = 2.0f / 6.0f;
    const Vec3 spin = Vec3::Cross(c.offset, c.impulse) / inertia;
    ExpectNear(rb.Velocity(), c.impulse / 2.0f, 1e-4f);
    ExpectNear(rb.AngularVelocity(), spin, 1e-3f);

    // A quarter of a second later the node has turned by spin x t and travelled v x t.
    s.engine.RunFrames(15);
    const float t = 15 * kStep;
    ExpectNear(cube.Node().Position(), Vec3{0, 3, 0} + c.impulse / 2.0f * t, 1e-3f);
    // A zero spin has no axis to normalize, so that case expects no turn. The edge case turns by 3
    // x 0.25 = 0.75 radians, converted because AngleAxis takes degrees.
    const Quat expected = spin.SqrMagnitude() > 0.0f
                              ? Quat::AngleAxis(spin.Magnitude() * t * math::kRadToDeg, spin.Normalized())
                              : Quat::Identity();
    EXPECT_LT(Quat::Angle(cube.Node().Rotation(), expected), 0.5f);
  }
}

TEST(PhysicsBody, ForceModeActsThroughOneStepOnly) {
  PhysicsScene s;
  SceneObject& ball = s.Object("Ball", {0, 0, 0});
  s.Sphere(ball, 0.5f);
  PhysicsBody& rb = s.Body(ball, false, false, 2.0f);
  rb.SetDrag(0.0f, 0.0f);
  rb.AddForce({4, 0, 0}, ForceMode::Force);
  // Unlike an impulse, a force waits for the step, so the velocity is still zero here.
  EXPECT_EQ(rb.Velocity().x, 0.0f);
  s.engine.RunFrames(3);
  // One step gives 4 / 2 x 1/60, about 0.033. A force that stayed on through all three frames
  // would give 0.1.
  EXPECT_NEAR(rb.Velocity().x, 4.0f / 2.0f * kStep, 1e-5f);
}

TEST(PhysicsBody, GoingKinematicFreezesItOnItsNodeAndGoingDynamicLetsItFallAgain) {
  PhysicsScene s;
  SceneObject& part = s.Object("Part", {0, 10, 0});
  s.Sphere(part, 0.2f);
  PhysicsBody& rb = s.Body(part);
  s.engine.RunFrames(30);
  const float fallen = part.Node().Position().y;
  EXPECT_LT(fallen, 10.0f - 0.5f);
  EXPECT_EQ(part.GetComponent<Collider>()->BodyType(), PhysicsBodyType::Dynamic);

  // Written directly, as editor values are: taken up at the next step.
  rb.isKinematic = true;
  s.engine.RunFrames(1);
  EXPECT_EQ(part.GetComponent<Collider>()->BodyType(), PhysicsBodyType::Kinematic);
  const float held = part.Node().Position().y;
  s.engine.RunFrames(30);
  // Compared exactly: a kinematic body must not drift at all, not even by the speed it had while
  // falling.
  EXPECT_EQ(part.Node().Position().y, held);
  // Now its node leads: moved by hand, the body goes with it.
  part.Node().SetPosition({1, 5, 0});
  s.engine.RunFrames(1);
  ExpectNear(s.physics.World().GetPose(rb.Body()).position, {1, 5, 0}, 1e-5f);

  // The setter is used here where a plain field write was used above; both ways of switching have
  // to work.
  rb.SetKinematic(false);
  s.engine.RunFrames(30);
  EXPECT_LT(part.Node().Position().y, 5.0f - 0.5f);
}

TEST(PhysicsBody, DirectWritesOfMassDragAndGravityTakeEffectAtTheNextStep) {
  PhysicsScene s;
  SceneObject& ball = s.Object("Ball", {0, 10, 0});
  s.Sphere(ball, 0.2f);
  PhysicsBody& rb = s.Body(ball);
  rb.useGravity = false;
  s.engine.RunFrames(10);
  EXPECT_EQ(ball.Node().Position().y, 10.0f);
  rb.mass = 4.0f;
  s.engine.RunFrames(1);
  EXPECT_EQ(s.physics.World().GetMass(rb.Body()), 4.0f);
  // An impulse of 4 on the new mass of 4 gives a speed of 1, so the mass written to the field is
  // the one in use.
  rb.AddForce({4, 0, 0});
  EXPECT_NEAR(rb.Velocity().x, 1.0f, 1e-5f);
  rb.drag = 0.5f;
  s.engine.RunFrames(60);
  EXPECT_LT(rb.Velocity().x, 0.6f);
}

TEST(PhysicsBody, TeleportMovesBodyAndNodeAndVelocityCallsWithoutABodyDoNothing) {
  PhysicsScene s;
  SceneObject& ball = s.Object("Ball", {0, 0, 0});
  // Added before any collider, so it has no body yet. Calls made in that state are ignored and the
  // velocity reads as zero; the sphere added below brings the body.
  PhysicsBody& loose = ball.AddComponent<PhysicsBody>();
  EXPECT_FALSE(loose.HasBody());
  loose.AddForce({1, 0, 0});
  EXPECT_EQ(loose.Velocity(), Vec3{});

  s.Sphere(ball, 0.2f);
  ASSERT_TRUE(loose.HasBody());
  loose.useGravity = false;
  loose.SetVelocity({0, 0, 1});
  loose.Teleport({5, 5, 5}, Quat::Euler(0, 90, 0));
  // Checked before a frame runs, because Teleport moves the node at once.
  ExpectNear(ball.Node().Position(), {5, 5, 5}, 1e-6f);
  s.engine.RunFrames(1);
  // The velocity survives the teleport and is in world space: despite the quarter turn about y,
  // one step still moves the ball along z.
  ExpectNear(ball.Node().Position(), {5, 5, 5 + kStep}, 1e-4f);
}

TEST(PhysicsBody, APhysicsBodyAddedOrRemovedLaterChangesTheBodyItsColliderHas) {
  PhysicsScene s;
  SceneObject& crate = s.Object("Crate", {0, 2, 0});
  Collider& box = s.Box(crate, {1, 1, 1});
  EXPECT_EQ(box.BodyType(), PhysicsBodyType::Static);
  PhysicsBody& rb = crate.AddComponent<PhysicsBody>();
  EXPECT_EQ(box.BodyType(), PhysicsBodyType::Dynamic);
  EXPECT_EQ(box.AttachedPhysicsBody(), &rb);
  EXPECT_EQ(rb.MainCollider(), &box);
  s.engine.RunFrames(10);
  const float y = crate.Node().Position().y;
  EXPECT_LT(y, 2.0f);
  // Destroys the component, not the crate. The collider remains and its body is static again after
  // the next frame, so rb must not be used from here on.
  s.engine.Destroy(rb);
  s.engine.RunFrames(1);
  EXPECT_EQ(box.BodyType(), PhysicsBodyType::Static);
  s.engine.RunFrames(10);
  // The tolerance leaves room for movement in the frame that takes up the removal; after that the
  // static crate has to stay where it is.
  EXPECT_NEAR(crate.Node().Position().y, y, 0.1f);
}

}  // namespace
}  // namespace engine
