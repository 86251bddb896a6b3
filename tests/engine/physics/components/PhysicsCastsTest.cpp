// Ray and sphere casts through the Physics service: the nearest collider of a mask, triggers
// skipped unless asked, colliders the cast starts in skipped, and the hit naming its collider.
#include <gtest/gtest.h>

#include "tests/engine/physics/components/PhysicsSceneHelpers.h"

namespace engine {
namespace {

using physcomp_test::PhysicsScene;

// Layer numbers are bit positions in a cast mask: 1u << 8 selects this layer alone, and masks are
// joined with |.
constexpr int kEnemyLayer = 8;
constexpr int kScenery = 9;

// A camera at eye height looking down the z axis past a trigger, a wall on a layer outside the aim
// mask, to an enemy and a second one behind it; the camera stands inside the player's capsule.
struct AimScene : PhysicsScene {
  SceneObject& camera = Object("Camera", {0.0f, 1.6f, 0.0f});
  // Centred 0.6 below the eye with a radius of 1, so casts from the eye start inside it. It also
  // shares the enemy layer, which means the mask does not exclude it; only the rule about
  // colliders a cast starts in does.
  SceneObject& player = Object("Player", {0.0f, 1.0f, 0.0f});
  SceneObject& trigger = Object("Trigger", {0.0f, 1.6f, 2.0f});
  SceneObject& wall = Object("Wall", {0.0f, 1.6f, 3.0f});
  SceneObject& enemy = Object("Enemy", {0.0f, 1.6f, 5.0f});
  SceneObject& behind = Object("Behind", {0.0f, 1.6f, 8.0f});
  Collider* enemyCollider = nullptr;
  Collider* triggerCollider = nullptr;

  // Along the view the near faces lie at z = 1.5 (trigger), 2.9 (wall), 4.5 (enemy) and 7.5
  // (behind). The expected hits below depend on that order.
  AimScene() {
    player.SetLayer(kEnemyLayer);
    Sphere(player, 1.0f);
    Box(trigger, {1, 1, 1}).isTrigger = true;
    trigger.SetLayer(kEnemyLayer);
    triggerCollider = trigger.GetComponent<Collider>();
    // Box() has already built the shape by the time isTrigger is set, so it is built again to take
    // the flag up.
    triggerCollider->Rebuild();
    wall.SetLayer(kScenery);
    Box(wall, {2, 2, 0.2f});
    enemy.SetLayer(kEnemyLayer);
    enemyCollider = &Box(enemy, {1, 1, 1});
    behind.SetLayer(kEnemyLayer);
    Box(behind, {1, 1, 1});
    camera.Node().SetRotation(Quat::Euler(0.0f, 0.0f, 0.0f));
  }
  Vec3 Eye() const { return camera.Node().Position(); }
  Vec3 Forward() const { return camera.Node().Forward(); }
};

TEST(PhysicsCasts, SphereCastAlongTheCameraRayHitsTheNearestColliderOfTheMaskPastATrigger) {
  AimScene s;
  RayHit hit;
  ASSERT_TRUE(s.physics.SphereCast(s.Eye(), 0.1f, s.Forward(), hit, 100.0f, 1u << kEnemyLayer));
  EXPECT_EQ(hit.collider, s.enemyCollider);
  // The distance is how far the sphere's centre travels: the enemy's face is at 4.5 and the sphere
  // touches it 0.1 earlier, at 4.4. The hit point lies on the face itself, at 4.5.
  EXPECT_NEAR(hit.distance, 5.0f - 0.5f - 0.1f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
}

TEST(PhysicsCasts, TriggersAreHitOnlyWhenAskedAndTheMaskDecidesTheLayers) {
  AimScene s;
  struct Case {
    const char* name;
    uint32_t mask;
    QueryTriggers triggers;
    // Name of the object that should be hit, or null when the cast should miss.
    const char* expected;
  };
  const Case cases[] = {
      {"aim mask", 1u << kEnemyLayer, QueryTriggers::Ignore, "Enemy"},
      {"aim mask with triggers", 1u << kEnemyLayer, QueryTriggers::Collide, "Trigger"},
      {"scenery too", (1u << kEnemyLayer) | (1u << kScenery), QueryTriggers::Ignore, "Wall"},
      {"nothing", 1u << 3, QueryTriggers::Collide, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Rays and sphere casts must agree on which object each mask and trigger setting selects.
    for (bool sphere : {false, true}) {
      RayHit hit;
      const bool found = sphere ? s.physics.SphereCast(s.Eye(), 0.1f, s.Forward(), hit, 100.0f, c.mask, c.triggers)
                                : s.physics.Raycast(s.Eye(), s.Forward(), hit, 100.0f, c.mask, c.triggers);
      ASSERT_EQ(found, c.expected != nullptr);
      if (found) {
        EXPECT_EQ(hit.collider->Object().Name(), c.expected);
      }
    }
  }
}

TEST(PhysicsCasts, AMissLeavesTheHitAsItWasAndShortCastsStopShort) {
  AimScene s;
  RayHit hit;
  // A distance no cast would report, so any write to the hit on a miss shows up.
  hit.distance = -7.0f;
  // The sphere would have to travel 4.4 to touch the enemy, so a limit of 4 ends the cast before
  // it.
  EXPECT_FALSE(s.physics.SphereCast(s.Eye(), 0.1f, s.Forward(), hit, 4.0f, 1u << kEnemyLayer));
  EXPECT_EQ(hit.distance, -7.0f);
  EXPECT_EQ(hit.collider, nullptr);
  // Behind the eye there is only the player's sphere, which the ray starts in and therefore skips.
  EXPECT_FALSE(s.physics.Raycast(s.Eye(), s.Forward() * -1.0f, hit, 100.0f, 1u << kEnemyLayer));
}

TEST(PhysicsCasts, DisabledDeactivatedAndDestroyedCollidersAreNotHit) {
  AimScene s;
  const uint32_t mask = 1u << kEnemyLayer;
  RayHit hit;
  // No frame is run between the switches and the casts up to the destroy step, so enabling and
  // activating must change what is hit at once.
  s.enemyCollider->SetEnabled(false);
  ASSERT_TRUE(s.physics.Raycast(s.Eye(), s.Forward(), hit, 100.0f, mask));
  EXPECT_EQ(hit.collider->Object().Name(), "Behind");
  s.enemyCollider->SetEnabled(true);
  ASSERT_TRUE(s.physics.Raycast(s.Eye(), s.Forward(), hit, 100.0f, mask));
  EXPECT_EQ(hit.collider, s.enemyCollider);

  s.enemy.SetActive(false);
  ASSERT_TRUE(s.physics.Raycast(s.Eye(), s.Forward(), hit, 100.0f, mask));
  EXPECT_EQ(hit.collider->Object().Name(), "Behind");
  // Back at a new place: the body comes back where the node now is.
  s.enemy.Node().SetPosition({0.0f, 1.6f, 6.0f});
  s.enemy.SetActive(true);
  ASSERT_TRUE(s.physics.Raycast(s.Eye(), s.Forward(), hit, 100.0f, mask));
  EXPECT_EQ(hit.collider, s.enemyCollider);
  // The new centre at z = 6 less the half size of 0.5.
  EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);

  const int bodies = s.physics.World().BodyCount();
  s.engine.Destroy(s.enemy);
  // Destroy is followed by a frame before the body count is compared; exactly one body must be
  // gone.
  s.engine.RunFrame();
  EXPECT_EQ(s.physics.World().BodyCount(), bodies - 1);
  ASSERT_TRUE(s.physics.Raycast(s.Eye(), s.Forward(), hit, 100.0f, mask));
  EXPECT_EQ(hit.collider->Object().Name(), "Behind");
}

TEST(PhysicsCasts, ColliderShapesFollowTheNodeScale) {
  PhysicsScene s;
  SceneObject& big = s.Object("Big", {0.0f, 0.0f, 10.0f});
  big.Node().SetLocalScale({3.0f, 1.0f, 2.0f});
  s.Sphere(big, 0.5f);
  RayHit hit;
  ASSERT_TRUE(s.physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
  // A sphere cannot stretch, so the largest scale axis sets its radius: 0.5 x 3 = 1.5. The ray
  // runs along z, where the scale of 2 would have given 1.0 and a distance of 9.
  EXPECT_NEAR(hit.distance, 10.0f - 1.5f, 1e-3f);
}

}  // namespace
}  // namespace engine
