/*
 * Exercises planar colliders in two ways: a 2D ray asked directly of the physics, and trigger
 * hooks delivered while frames run. Each test builds its own engine and installs physics before
 * adding colliders, since a collider gets no body without it. Shape fields are changed on a
 * collider that already exists, so a Rebuild has to follow before they count.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/components/PlanarBoxCollider.h"
#include "engine/physics/components/PlanarCircleCollider.h"
#include "engine/physics/components/Raycast2D.h"
#include "engine/physics/components/PhysicsBody.h"

namespace engine {
namespace {

struct TriggerCount final : ComponentOf<TriggerCount> {
  int enters = 0;
  void OnTriggerEnter(Collider&) override { ++enters; }
};

TEST(Physics2D, ARayInThePlaneHitsTheNearestShapeButNotATrigger) {
  Engine engine;
  Physics& physics = Physics::Install(engine);
  auto place = [&](const char* name, Vec2 at) -> SceneObject& {
    SceneObject& o = engine.CreateObject(name);
    o.Node().SetPosition({at.x, at.y, 0});
    return o;
  };
  // Stands at x = 2, nearer than the circle at 4, so the ray would report it first if triggers
  // were not skipped.
  auto& trigger = place("trigger", {2, 0}).AddComponent<PlanarBoxCollider>();
  trigger.isTrigger = true;
  trigger.Rebuild();  // shape fields changed after the body was made
  place("near", {4, 0}).AddComponent<PlanarCircleCollider>();
  place("far", {8, 0}).AddComponent<PlanarBoxCollider>();
  engine.RunFrame();
  RayHit2D hit;
  ASSERT_TRUE(Raycast2D(physics, {0, 0}, {1, 0}, hit));
  EXPECT_EQ(&hit.collider->Object(), engine.FindObject("near"));
  // The circle is centred at x = 4 and its default radius is 0.5, so its near side is at 3.5.
  EXPECT_NEAR(hit.point.x, 3.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
  EXPECT_NEAR(hit.distance, 3.5f, 1e-3f);
  EXPECT_FALSE(Raycast2D(physics, {0, 0}, {0, 1}, hit, 10.0f));
}

TEST(Physics2D, ACircleMovedIntoATriggerReachesBothObjects) {
  Engine engine;
  Physics::Install(engine);
  SceneObject& zone = engine.CreateObject("zone");
  auto& box = zone.AddComponent<PlanarBoxCollider>();
  box.isTrigger = true;
  box.Rebuild();
  auto& zoneCount = zone.AddComponent<TriggerCount>();
  SceneObject& coin = engine.CreateObject("coin");
  coin.Node().SetPosition({3, 0, 0});
  auto& circle = coin.AddComponent<PlanarCircleCollider>();
  circle.radius = 0.25f;
  circle.Rebuild();
  auto& coinCount = coin.AddComponent<TriggerCount>();
  engine.RunFrames(3);
  // The coin has no PhysicsBody; only these node writes move it, from x = 3 down to 0.1. It stays
  // inside the zone for several frames, yet each side must count a single enter.
  for (int i = 0; i < 30; ++i) {
    coin.Node().SetPosition({3.0f - 0.1f * static_cast<float>(i), 0, 0});
    engine.RunFrame();
  }
  EXPECT_EQ(zoneCount.enters, 1);
  EXPECT_EQ(coinCount.enters, 1);
}

}  // namespace
}  // namespace engine
