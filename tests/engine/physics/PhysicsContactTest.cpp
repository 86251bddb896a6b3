/*
 * Steps small worlds by kStep and checks which touches are reported as begun or ended, what each
 * side is told of the contact, and when a touch pushes. Kinematic bodies get a target before the
 * step that carries them there; dynamic ones move by gravity or by being struck. Enter and exit
 * events stand for the last step alone, so they are read right after it, and a total needs a read
 * after each step. Contacts are measured where the bodies stood as the step began, so a touch
 * shows one step after the move that closed the gap.
 */
#include <gtest/gtest.h>

#include "engine/physics/PhysicsTestHelpers.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

using namespace physics_test;

// Without gravity, a dynamic body that moves was pushed, so the tests can read motion as a sign of
// contact. Tests about falling or resting set the default gravity themselves.
class PhysicsContact : public ::testing::Test {
 protected:
  PhysicsContact() { world.SetGravity({0, 0, 0}); }

  // Moves a kinematic body by `delta` per step for `steps` steps, counting its enters with `other`.
  int Sweep(PhysicsBodyId mover, PhysicsBodyId other, Vec3 delta, int steps) {
    int enters = 0;
    for (int i = 0; i < steps; ++i) {
      // The pose is read anew in each pass, so the moves add up. A zero delta sets the present
      // pose as the target, which holds the body still.
      const PhysicsPose p = world.GetPose(mover);
      world.SetKinematicTarget(mover, p.position + delta, p.rotation);
      world.Step(kStep);
      // Must come before the next Step, which replaces the events.
      enters += CountEnters(world, mover, other);
    }
    return enters;
  }

  PhysicsWorld world;
};

TEST_F(PhysicsContact, KinematicStrikingDynamicReportsEachSidesViewAndPushes) {
  const PhysicsBodyId glove = world.CreateBody(Body(PhysicsBodyType::Kinematic, PhysicsShape::Sphere(0.5f), {0, 0, 0}));
  const PhysicsBodyId part = world.CreateBody(Body(PhysicsBodyType::Dynamic, PhysicsShape::Sphere(0.5f), {1.2f, 0, 0}));
  // Points at an event of the last step. The loop ends on the first hit, so no further Step runs
  // while the pointer is in use.
  const ContactEvent* hit = nullptr;
  Vec3 partBefore, gloveBefore;
  // The radii add up to 1, so the gap of 0.2 closes after four moves of 0.05. The limit of 20 only
  // stops the loop if no enter ever comes.
  for (int i = 0; i < 20 && !hit; ++i) {
    // Taken before the step because the contact points are measured from these positions, not from
    // where the bodies end up.
    partBefore = world.GetPose(part).position;
    gloveBefore = world.GetPose(glove).position;
    const Vec3 to = world.GetPose(glove).position + Vec3{0.05f, 0, 0};
    world.SetKinematicTarget(glove, to, Quat::Identity());
    world.Step(kStep);
    hit = FindEnter(world, glove, part);
  }
  ASSERT_NE(hit, nullptr);
  EXPECT_FALSE(hit->trigger);
  ASSERT_GE(hit->pointCount, 1);
  // Both are met where they started the step. The struck part receives a point on the glove's
  // surface and a normal from the glove to it.
  const ContactPoint forPart = hit->PointFor(part, 0);
  ExpectVecNear(forPart.normal, {1, 0, 0}, 1e-3f);
  ExpectVecNear(forPart.point, gloveBefore + Vec3{0.5f, 0, 0}, 1e-3f);
  EXPECT_LE(forPart.separation, 0.0f);
  // The glove receives the mirror view: a point on the part, a normal from the part to the glove.
  const ContactPoint forGlove = hit->PointFor(glove, 0);
  ExpectVecNear(forGlove.normal, {-1, 0, 0}, 1e-3f);
  ExpectVecNear(forGlove.point, partBefore - Vec3{0.5f, 0, 0}, 1e-3f);
  EXPECT_EQ(hit->Other(part), glove);
  // The glove's velocity (3 m/s from its targets) went into the part.
  EXPECT_GT(world.GetLinearVelocity(part).x, 1.0f);
  // The push already shows in the pose after the very step that reported the touch.
  EXPECT_GT(world.GetPose(part).position.x, partBefore.x);
}

TEST_F(PhysicsContact, OneEnterPerTouchAndANewOneAfterSeparating) {
  // A kinematic glove against a static wall: Bullet alone would never pair these.
  const PhysicsBodyId glove =
      world.CreateBody(Body(PhysicsBodyType::Kinematic, PhysicsShape::Sphere(0.25f), {0, 0, 0}));
  // Half extents of 0.5 put the near face at x = 0.5, so the glove touches once its centre passes
  // 0.25.
  const PhysicsBodyId wall =
      world.CreateBody(Body(PhysicsBodyType::Static, PhysicsShape::Box({0.5f, 2, 2}), {1, 0, 0}));
  int exits = 0;
  // Into the wall and resting there for a while.
  EXPECT_EQ(Sweep(glove, wall, {0.1f, 0, 0}, 4), 1);
  // The four moves above started at 0, 0.1, 0.2 and 0.3, and only the last start overlaps. The
  // glove now rests at 0.4, and a lasting overlap must not be reported again.
  EXPECT_EQ(Sweep(glove, wall, {0, 0, 0}, 10), 0);
  // Out again: one exit.
  for (int i = 0; i < 6; ++i) {
    const PhysicsPose p = world.GetPose(glove);
    world.SetKinematicTarget(glove, p.position - Vec3{0.1f, 0, 0}, p.rotation);
    world.Step(kStep);
    exits += CountExits(world, glove, wall);
  }
  EXPECT_EQ(exits, 1);
  // Six moves back left the glove at -0.2. The sixth move in starts at 0.3, the first start past
  // 0.25, so fewer steps would see no enter.
  EXPECT_EQ(Sweep(glove, wall, {0.1f, 0, 0}, 6), 1);
}

TEST_F(PhysicsContact, KinematicPairsFollowTheLayerTable) {
  struct Case {
    const char* name;
    bool collide;
    bool changeAfterCreation;
  };
  const Case cases[] = {
      {"allowed", true, false},
      {"forbidden before creation", false, false},
      {"forbidden after creation", false, true},
      {"allowed again after creation", true, true},
  };
  constexpr int kGloveLayer = 2;
  constexpr int kEnemyLayer = 5;
  for (const Case& c : cases) {
    // A world for each case keeps one case's layer settings out of the next.
    PhysicsWorld w;
    if (!c.changeAfterCreation) w.SetLayerCollision(kGloveLayer, kEnemyLayer, c.collide);
    // The runtime change reverses a setting already in force when the bodies met.
    if (c.changeAfterCreation) w.SetLayerCollision(kEnemyLayer, kGloveLayer, !c.collide);
    const PhysicsBodyId glove =
        w.CreateBody(Body(PhysicsBodyType::Kinematic, PhysicsShape::Sphere(0.3f), {0, 0, 0}, kGloveLayer));
    const PhysicsBodyId enemy =
        w.CreateBody(Body(PhysicsBodyType::Kinematic, PhysicsShape::Capsule(0.3f, 1.8f), {2, 0, 0}, kEnemyLayer));
    // Steps once under the old setting, so the change below has to reach bodies the world has
    // already stepped.
    w.Step(kStep);
    // Layers are given in the opposite order to the check below, which also shows that the setting
    // holds both ways.
    if (c.changeAfterCreation) w.SetLayerCollision(kEnemyLayer, kGloveLayer, c.collide);
    EXPECT_EQ(w.LayersCollide(kGloveLayer, kEnemyLayer), c.collide) << c.name;
    int enters = 0;
    for (int i = 0; i < 30; ++i) {
      // The radii add up to 0.6, so touching begins at x = 1.4. The last target is 1.5, which
      // leaves the overlap for the final steps.
      w.SetKinematicTarget(glove, {0.05f * static_cast<float>(i + 1), 0, 0}, Quat::Identity());
      w.Step(kStep);
      const ContactEvent* e = FindEnter(w, glove, enemy);
      enters += e != nullptr;
      if (e) ExpectVecNear(e->PointFor(enemy, 0).normal, {1, 0, 0}, 1e-3f);
    }
    EXPECT_EQ(enters, c.collide ? 1 : 0) << c.name;
  }
}

TEST_F(PhysicsContact, TriggerReportsTriggerEnterAndDoesNotPush) {
  world.SetGravity(PhysicsWorld::kDefaultGravity);
  const PhysicsBodyId zone =
      world.CreateBody(Trigger(Body(PhysicsBodyType::Static, PhysicsShape::Box({2, 0.25f, 2}), {0, 0, 0})));
  const PhysicsBodyId ball = world.CreateBody(Body(PhysicsBodyType::Dynamic, PhysicsShape::Sphere(0.25f), {0, 1, 0}));
  int enters = 0;
  // One second of fall: the speed expected below is 9.81 * 60 / 60 = 9.81 m/s downwards, which a
  // push from the zone would change.
  const int steps = 60;
  for (int i = 0; i < steps; ++i) {
    world.Step(kStep);
    if (const ContactEvent* e = FindEnter(world, zone, ball)) {
      EXPECT_TRUE(e->trigger);
      ++enters;
    }
  }
  EXPECT_EQ(enters, 1);
  // Free fall, untouched by the trigger it passed through.
  EXPECT_NEAR(world.GetLinearVelocity(ball).y, -9.81f * kStep * steps, 1e-3f);
  EXPECT_LT(world.GetPose(ball).position.y, -0.5f);
}

TEST_F(PhysicsContact, DynamicTriggerIsNotPushedByAKinematicBody) {
  const PhysicsBodyId sensor =
      world.CreateBody(Trigger(Body(PhysicsBodyType::Dynamic, PhysicsShape::Sphere(0.5f), {1.2f, 0, 0})));
  const PhysicsBodyId glove = world.CreateBody(Body(PhysicsBodyType::Kinematic, PhysicsShape::Sphere(0.5f), {0, 0, 0}));
  // The glove ends at x = 1, deep inside the sensor at 1.2. With no gravity, a shift of the sensor
  // could only come from the glove, hence the tight tolerances below.
  EXPECT_EQ(Sweep(glove, sensor, {0.05f, 0, 0}, 20), 1);
  ExpectVecNear(world.GetPose(sensor).position, {1.2f, 0, 0}, 1e-6f);
  ExpectVecNear(world.GetLinearVelocity(sensor), {0, 0, 0}, 1e-6f);
}

TEST_F(PhysicsContact, DisablingATouchingBodyEndsTheTouchAndEnablingStartsANewOne) {
  const PhysicsBodyId a = world.CreateBody(Body(PhysicsBodyType::Kinematic, PhysicsShape::Sphere(0.5f), {0, 0, 0}));
  const PhysicsBodyId b = world.CreateBody(Body(PhysicsBodyType::Kinematic, PhysicsShape::Sphere(0.5f), {0.8f, 0, 0}));
  // The centres are 0.8 apart and the radii add up to 1, so the bodies overlap from the first step
  // without moving.
  world.Step(kStep);
  EXPECT_EQ(CountEnters(world, a, b), 1);
  world.SetEnabled(b, false);
  world.Step(kStep);
  EXPECT_EQ(CountExits(world, a, b), 1);
  // A second step while disabled shows that the pair stays silent after its one exit.
  world.Step(kStep);
  EXPECT_TRUE(world.ContactEnters().empty());
  world.SetEnabled(b, true);
  world.Step(kStep);
  // Neither body has moved; enabling alone makes the touch count as new.
  EXPECT_EQ(CountEnters(world, a, b), 1);
}

TEST_F(PhysicsContact, BodyMadeInADestroyedBodysSlotHasItsOwnEnter) {
  const PhysicsBodyId a = world.CreateBody(Body(PhysicsBodyType::Kinematic, PhysicsShape::Sphere(0.5f), {0, 0, 0}));
  const PhysicsBodyId b = world.CreateBody(Body(PhysicsBodyType::Kinematic, PhysicsShape::Sphere(0.5f), {0.8f, 0, 0}));
  world.Step(kStep);
  ASSERT_EQ(CountEnters(world, a, b), 1);
  world.DestroyBody(b);
  const PhysicsBodyId c = world.CreateBody(Body(PhysicsBodyType::Kinematic, PhysicsShape::Sphere(0.5f), {0.8f, 0, 0}));
  // The test says something only if the slot is reused: c then shares b's index, and a touch
  // remembered by index alone would pass for the old one.
  ASSERT_EQ(c.index, b.index);
  world.Step(kStep);
  // No exit for the destroyed body, and the newcomer's touch is new.
  EXPECT_TRUE(world.ContactExits().empty());
  EXPECT_EQ(CountEnters(world, a, c), 1);
  EXPECT_FALSE(world.IsValid(b));
}

TEST_F(PhysicsContact, BodiesApartWithinTheContactMarginDoNotTouch) {
  // 1 cm apart: Bullet keeps manifold points with a positive distance, which are no touch.
  const PhysicsBodyId a =
      world.CreateBody(Body(PhysicsBodyType::Kinematic, PhysicsShape::Box({0.5f, 0.5f, 0.5f}), {0, 0, 0}));
  // The capsule's side is at 1.01 - 0.5 = 0.51 and the box face at 0.5.
  const PhysicsBodyId b =
      world.CreateBody(Body(PhysicsBodyType::Kinematic, PhysicsShape::Capsule(0.5f, 2), {1.01f, 0, 0}));
  for (int i = 0; i < 3; ++i) {
    world.Step(kStep);
    EXPECT_EQ(CountEnters(world, a, b), 0);
  }
  // Moves the side to 0.49, an overlap of 1 cm, so the same pair now has to report its touch.
  world.SetPose(b, {0.99f, 0, 0}, Quat::Identity());
  world.Step(kStep);
  EXPECT_EQ(CountEnters(world, a, b), 1);
}

TEST_F(PhysicsContact, DynamicBodyRestingOnALevelMeshTouchesItOnce) {
  world.SetGravity(PhysicsWorld::kDefaultGravity);
  // The two triangles share the diagonal through the origin, right under the box, so the box rests
  // on both and must still give a single enter.
  const std::vector<Vec3> quad = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
  const PhysicsBodyId floor =
      world.CreateBody(Body(PhysicsBodyType::Static, PhysicsShape::TriangleMesh(quad, {0, 1, 2, 0, 2, 3}), {0, 0, 0}));
  const PhysicsBodyId box =
      world.CreateBody(Body(PhysicsBodyType::Dynamic, PhysicsShape::Box({0.5f, 0.5f, 0.5f}), {0, 0.6f, 0}));
  int enters = 0;
  for (int i = 0; i < 120; ++i) {
    world.Step(kStep);
    if (const ContactEvent* e = FindEnter(world, floor, box)) {
      ++enters;
      ExpectVecNear(e->PointFor(box, 0).normal, {0, 1, 0}, 1e-3f);
    }
  }
  EXPECT_EQ(enters, 1);
  // The box starts 0.1 above the mesh and settles with its centre one half extent above it.
  EXPECT_NEAR(world.GetPose(box).position.y, 0.5f, 0.02f);
}

TEST_F(PhysicsContact, IgnoredPairsDoNotTouchAndTheIgnoreEndsWithTheBody) {
  const auto make = [&](Vec3 at) {
    return world.CreateBody(Body(PhysicsBodyType::Kinematic, PhysicsShape::Sphere(0.5f), at));
  };
  const PhysicsBodyId a = make({0, 0, 0});
  const PhysicsBodyId b = make({0.8f, 0, 0});
  world.Step(kStep);
  ASSERT_EQ(CountEnters(world, a, b), 1);
  // Set apart while touching: the touch ends, and no new one begins.
  world.SetCollisionIgnored(a, b, true);
  world.Step(kStep);
  EXPECT_EQ(CountExits(world, a, b), 1);
  world.Step(kStep);
  EXPECT_TRUE(world.ContactEnters().empty());
  // The ids are swapped against the call that set the ignore, since the pair has no order.
  world.SetCollisionIgnored(b, a, false);
  world.Step(kStep);
  EXPECT_EQ(CountEnters(world, a, b), 1);
  // A body made after an ignored one was destroyed is not ignored in its place.
  world.SetCollisionIgnored(a, b, true);
  world.DestroyBody(b);
  // Made before any step has run since b was destroyed, so a leftover ignore would show as a
  // missing enter.
  const PhysicsBodyId c = make({0.8f, 0, 0});
  world.Step(kStep);
  EXPECT_EQ(CountEnters(world, a, c), 1);
}

TEST_F(PhysicsContact, JointMadeBetweenTouchingBodiesEndsTheirTouch) {
  const PhysicsBodyId a = world.CreateBody(Body(PhysicsBodyType::Kinematic, PhysicsShape::Sphere(0.5f), {0, 0, 0}));
  const PhysicsBodyId b = world.CreateBody(Body(PhysicsBodyType::Dynamic, PhysicsShape::Sphere(0.5f), {0.9f, 0, 0}));
  world.Step(kStep);
  ASSERT_EQ(CountEnters(world, a, b), 1);
  JointDesc joint;
  joint.bodyA = a;
  joint.bodyB = b;
  // Body a stands unturned at the origin, so b's world position is also its place in a's space,
  // where anchorA is given. Reading it after the step takes in any push b has had.
  joint.anchorA = world.GetPose(b).position;
  world.CreateJoint(joint);
  world.Step(kStep);
  EXPECT_EQ(CountExits(world, a, b), 1);
}

}  // namespace
}  // namespace engine
