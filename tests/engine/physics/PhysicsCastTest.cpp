/*
 * Checks which body a ray or a swept sphere reports, and the distance, point and normal that come
 * with it. The fixture tests share a row of three static bodies and vary the mask, the trigger
 * choice and which bodies are enabled; the others build a world of their own. No test here steps
 * the world, so casts must see bodies as soon as they are created, moved or disabled. An empty
 * result means no hit.
 */
#include <gtest/gtest.h>

#include "engine/physics/PhysicsTestHelpers.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

using namespace physics_test;

constexpr int kNearLayer = 3;
constexpr int kFarLayer = 1;

// Along +z from the origin: a trigger box at z 2, a sphere on another layer at z 4, a sphere at z 7.
class PhysicsCast : public ::testing::Test {
 protected:
  // Seen from the origin, the front faces lie at z 1.75 for the trigger, 3.5 for the near sphere
  // and 6.5 for the far one. The distances expected below follow from these.
  void SetUp() override {
    trigger = world.CreateBody(Trigger(Body(PhysicsBodyType::Static, PhysicsShape::Box({1, 1, 0.25f}), {0, 0, 2})));
    nearBody = world.CreateBody(Body(PhysicsBodyType::Static, PhysicsShape::Sphere(0.5f), {0, 0, 4}, kNearLayer));
    PhysicsBodyDesc far = Body(PhysicsBodyType::Static, PhysicsShape::Sphere(0.5f), {0, 0, 7}, kFarLayer);
    far.userValue = 77;
    farBody = world.CreateBody(far);
  }

  enum Target { kTrigger, kNear, kFar };
  PhysicsBodyId Id(Target t) const { return t == kTrigger ? trigger : (t == kNear ? nearBody : farBody); }

  PhysicsWorld world;
  PhysicsBodyId trigger, nearBody, farBody;
};

TEST_F(PhysicsCast, SphereCastHitsTheNearestBodyOfTheMaskAndPassesTriggers) {
  // The mask holds layers 1 and 0, so the near sphere on layer 3 is passed over although it is
  // closer.
  const auto hit = world.SphereCast({0, 0, 0}, 0.1f, {0, 0, 1}, 100.0f, 1u << kFarLayer | 1u << 0);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, farBody);
  EXPECT_EQ(hit->userValue, 77u);
  // The cast sphere touches the far sphere's front: its centre stops 0.6 before z 7.
  EXPECT_NEAR(hit->distance, 6.4f, 2e-3f);
  ExpectVecNear(hit->point, {0, 0, 6.5f}, 2e-3f);
  ExpectVecNear(hit->normal, {0, 0, -1}, 1e-3f);
}

TEST_F(PhysicsCast, MaskAndTriggerChoiceDecideWhichBodyIsNearest) {
  struct Case {
    const char* name;
    bool sphere;
    uint32_t mask;
    QueryTriggers triggers;
    Target expected;
  };
  // The same choices are made for rays and spheres. The last row asks for triggers but masks out
  // the trigger's layer, which shows that the mask applies to triggers too.
  const Case cases[] = {
      {"ray, every layer", false, kAllPhysicsLayers, QueryTriggers::Ignore, kNear},
      {"sphere, every layer", true, kAllPhysicsLayers, QueryTriggers::Ignore, kNear},
      {"ray, near layer excluded", false, ~(1u << kNearLayer), QueryTriggers::Ignore, kFar},
      {"sphere, near layer excluded", true, ~(1u << kNearLayer), QueryTriggers::Ignore, kFar},
      {"ray, triggers asked for", false, kAllPhysicsLayers, QueryTriggers::Collide, kTrigger},
      {"sphere, triggers asked for", true, kAllPhysicsLayers, QueryTriggers::Collide, kTrigger},
      {"sphere, trigger's layer excluded", true, 1u << kFarLayer, QueryTriggers::Collide, kFar},
  };
  for (const Case& c : cases) {
    const auto hit = c.sphere ? world.SphereCast({0, 0, 0}, 0.1f, {0, 0, 1}, 100.0f, c.mask, c.triggers)
                              : world.RayCast({0, 0, 0}, {0, 0, 1}, 100.0f, c.mask, c.triggers);
    ASSERT_TRUE(hit) << c.name;
    EXPECT_EQ(hit->body, Id(c.expected)) << c.name;
  }
}

TEST_F(PhysicsCast, NothingInRangeOrAfterDisablingGivesNoHit) {
  // The range ends 0.1 before the near sphere's front at 3.5.
  EXPECT_FALSE(world.RayCast({0, 0, 0}, {0, 0, 1}, 3.4f, ~0u));
  EXPECT_FALSE(world.SphereCast({0, 0, 0}, 0.1f, {0, 1, 0}, 100.0f));
  world.SetEnabled(nearBody, false);
  world.SetEnabled(farBody, false);
  // The trigger is still enabled and in the way, but casts ignore triggers unless asked to report
  // them.
  EXPECT_FALSE(world.RayCast({0, 0, 0}, {0, 0, 1}, 100.0f));
  world.SetEnabled(farBody, true);
  const auto hit = world.RayCast({0, 0, 0}, {0, 0, 1}, 100.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, farBody);
}

TEST_F(PhysicsCast, RayReportsDistancePointAndNormalOfTheHitSurface) {
  // The direction has length 2 on purpose. A distance of 3.5 shows that it is measured in world
  // units and not in multiples of the direction, which would give 1.75.
  const auto hit = world.RayCast({0, 0, 0}, {0, 0, 2}, 100.0f);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 3.5f, 1e-3f);
  ExpectVecNear(hit->point, {0, 0, 3.5f}, 1e-3f);
  ExpectVecNear(hit->normal, {0, 0, -1}, 1e-3f);
}

TEST(PhysicsCastStart, CastsPassOverWhatTheyStartIn) {
  // For example, the capsule's axis passes 0.3 from the origin and its radius is 0.5, so the ray
  // starts inside it.
  struct Case {
    const char* name;
    PhysicsShape shape;
    Vec3 position;
  };
  // Each shape surrounds the ray origin, or (for the sphere cast) overlaps the sphere at its start.
  const Case cases[] = {
      {"sphere", PhysicsShape::Sphere(1.0f), {0, 0, 0.5f}},
      {"capsule", PhysicsShape::Capsule(0.5f, 3.0f), {0.3f, 1.0f, 0}},
      {"box", PhysicsShape::Box({1, 1, 1}), {0, 0.5f, -0.5f}},
  };
  for (const Case& c : cases) {
    PhysicsWorld world;
    const PhysicsBodyId around = world.CreateBody(Body(PhysicsBodyType::Static, c.shape, c.position));
    const PhysicsBodyId ahead =
        world.CreateBody(Body(PhysicsBodyType::Static, PhysicsShape::Box({1, 1, 0.5f}), {0, 0, 5}));
    const auto ray = world.RayCast({0, 0, 0}, {0, 0, 1}, 100.0f);
    ASSERT_TRUE(ray) << c.name;
    // The surrounding body must not be reported, neither at distance 0 nor where the ray leaves
    // it.
    EXPECT_EQ(ray->body, ahead) << c.name;
    const auto sphere = world.SphereCast({0, 0, 0}, 0.1f, {0, 0, 1}, 100.0f);
    ASSERT_TRUE(sphere) << c.name;
    EXPECT_EQ(sphere->body, ahead) << c.name;
    // From outside, the same body is hit.
    const auto fromOutside = world.RayCast({0, 0, -10}, {0, 0, 1}, 100.0f);
    ASSERT_TRUE(fromOutside) << c.name;
    // Shows that the body was skipped above only because the cast began inside it.
    EXPECT_EQ(fromOutside->body, around) << c.name;
  }
}

TEST(PhysicsCastStart, SphereOverlappingABodyOnlyAtItsStartSkipsIt) {
  PhysicsWorld world;
  // The ray origin is outside the box, but a sphere of 0.5 there reaches into it.
  const PhysicsBodyId grazed =
      world.CreateBody(Body(PhysicsBodyType::Static, PhysicsShape::Box({1, 1, 1}), {0, -1.3f, 0}));
  const PhysicsBodyId ahead = world.CreateBody(Body(PhysicsBodyType::Static, PhysicsShape::Sphere(0.5f), {0, 0, 5}));
  const auto thin = world.SphereCast({0, 0, 0}, 0.1f, {0, -1, 0}, 10.0f);
  ASSERT_TRUE(thin);
  EXPECT_EQ(thin->body, grazed);
  // The box's top is at -1.3 + 1 = -0.3, so a sphere of radius 0.1 moving down touches it after
  // 0.2.
  EXPECT_NEAR(thin->distance, 0.2f, 2e-3f);
  const auto thick = world.SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, 10.0f);
  ASSERT_TRUE(thick);
  // With radius 0.5 the sphere already reaches past the box's top, 0.3 below, so the box is
  // skipped and the body ahead is hit.
  EXPECT_EQ(thick->body, ahead);
}

TEST(PhysicsCastMesh, LevelMeshIsHitFromEitherSideWhateverItsWinding) {
  const std::vector<Vec3> quad = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
  // The same two triangles, listed once in each winding.
  const std::vector<uint32_t> windings[] = {{0, 1, 2, 0, 2, 3}, {0, 2, 1, 0, 3, 2}};
  for (const auto& indices : windings) {
    PhysicsWorld world;
    const PhysicsBodyId floor =
        world.CreateBody(Body(PhysicsBodyType::Static, PhysicsShape::TriangleMesh(quad, indices), {0, -1, 0}));
    ASSERT_TRUE(world.IsValid(floor));
    // One start is 3 above the floor at y -1, the other 2 below it, and dir points at the floor
    // from either.
    for (float fromY : {2.0f, -3.0f}) {
      const Vec3 dir{0, fromY > 0 ? -1.0f : 1.0f, 0};
      const auto ray = world.RayCast({1, fromY, 1}, dir, 10.0f);
      ASSERT_TRUE(ray) << fromY;
      EXPECT_EQ(ray->body, floor);
      EXPECT_NEAR(ray->point.y, -1.0f, 1e-4f);
      // The normal faces the caster on both sides, so it cannot be taken from the winding alone.
      ExpectVecNear(ray->normal, -dir, 1e-4f);
      const auto sphere = world.SphereCast({1, fromY, 1}, 0.25f, dir, 10.0f);
      ASSERT_TRUE(sphere) << fromY;
      // The sphere stops one radius short of the floor: 2.75 from above and 1.75 from below.
      EXPECT_NEAR(sphere->distance, std::fabs(fromY + 1.0f) - 0.25f, 2e-3f);
    }
    // A sphere already touching the floor does not hit it.
    EXPECT_FALSE(world.SphereCast({1, -0.9f, 1}, 0.25f, {0, -1, 0}, 10.0f));
  }
}

TEST(PhysicsCastMoves, CastsSeeATeleportedBodyAtOnce) {
  PhysicsWorld world;
  const PhysicsBodyId ball = world.CreateBody(Body(PhysicsBodyType::Dynamic, PhysicsShape::Sphere(0.5f), {0, 0, 5}));
  world.SetPose(ball, {3, 0, 5}, Quat::Identity());
  // The place the ball has left must be empty at once, with no step in between.
  EXPECT_FALSE(world.RayCast({0, 0, 0}, {0, 0, 1}, 100.0f));
  const auto hit = world.RayCast({3, 0, 0}, {0, 0, 1}, 100.0f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->body, ball);
}

}  // namespace
}  // namespace engine
