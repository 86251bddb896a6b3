/*
 * Runs navigation agents as components inside a full engine, from scene loading through to the
 * node's final position. The arena installs the navigation system, registers a scene and loads it;
 * the tests then steer the agent and run a fixed number of frames. They check arrival, stopping,
 * and leaving and rejoining while the object is inactive.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavigationSystem.h"

namespace engine {
namespace {

struct Arena {
  Engine engine;
  NavigationSystem& nav = NavigationSystem::Install(engine);
  NavAgent* agent = nullptr;

  Arena() {
    // The callback captures this and fills in agent, so an Arena must stay at its address, and
    // agent is set only once the scene has loaded.
    engine.Scenes().Register("Arena", [this](Engine& e) {
      SceneObject& floor = e.CreateObject("Floor");
      // The floor is 1 thick, so centring it at -0.5 puts its top at y = 0, where the agent walks.
      floor.Node().SetPosition({0, -0.5f, 0});
      auto& f = floor.AddComponent<NavMeshSource>();
      f.size = {20, 1, 20};
      SceneObject& wall = e.CreateObject("Wall");
      wall.Node().SetPosition({0, 1, 0});
      auto& w = wall.AddComponent<NavMeshSource>();
      // The wall spans x from -3 to 3 at z = 0 and blocks the straight line from z = -5 to z = 5.
      w.size = {6, 2, 0.5f};
      w.walkable = false;
      SceneObject& walker = e.CreateObject("Walker");
      walker.Node().SetPosition({0, 0, -5});
      agent = &walker.AddComponent<NavAgent>();
    });
    engine.Scenes().LoadNow(engine, "Arena", SceneLoadMode::Replace);
  }
};

TEST(NavAgent, WalksAroundTheWallToItsSpotWithinTwoCentimetres) {
  Arena a;
  ASSERT_TRUE(a.agent->IsOnNavMesh());
  const Vec3 spot{0, 0, 5};
  a.agent->SetDestination(spot);
  a.engine.RunFrames(600);
  const Vec3 p = a.agent->Node().Position();
  EXPECT_NEAR(p.x, spot.x, 0.02f);
  EXPECT_NEAR(p.y, spot.y, 0.02f);
  EXPECT_NEAR(p.z, spot.z, 0.02f);
}

TEST(NavAgent, StopIsKeptAcrossDestinationSetsUntilResume) {
  Arena a;
  a.agent->Stop();
  a.agent->SetDestination({5, 0, -5});
  a.engine.RunFrames(120);
  EXPECT_NEAR(a.agent->Node().Position().x, 0.0f, 1e-3f);
  a.agent->Resume();
  a.engine.RunFrames(240);
  EXPECT_NEAR(a.agent->Node().Position().x, 5.0f, 0.02f);
}

TEST(NavAgent, ADeactivatedAgentDoesNotMoveAndRejoinsWhereItsNodeIs) {
  Arena a;
  a.agent->SetDestination({5, 0, -5});
  a.agent->Object().SetActive(false);
  a.engine.RunFrames(60);
  EXPECT_NEAR(a.agent->Node().Position().x, 0.0f, 1e-3f);
  // The node is moved while the agent is inactive. The walk must continue from the new place to
  // the old destination, which is not set again.
  a.agent->Node().SetPosition({-5, 0, -5});
  a.agent->Object().SetActive(true);
  a.engine.RunFrames(400);
  EXPECT_NEAR(a.agent->Node().Position().x, 5.0f, 0.02f);
}

}  // namespace
}  // namespace engine
