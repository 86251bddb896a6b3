/*
 * Loads small scenes through a real Engine and feeds hand-written scene text to the checks, to pin
 * down how the agent cap acts at both ends. The first test counts the walkers that hold a place on
 * the mesh after loading. The second parses JSON into a scene, runs the scene checks on it and
 * reads the verdict from the error sink.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/asset/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/navigation/NavAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavigationSettings.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/scene/SceneFileCheck.h"
#include "engine/scene/SceneFileReader.h"

namespace engine {
namespace {

// A floor and three walkers; with a cap, a NavigationSettings object comes first.
int AgentsOnMesh(int cap) {
  Engine engine;
  NavigationSystem::Install(engine);
  engine.Scenes().Register("Crowd", [cap](Engine& e) {
    if (cap > 0) e.CreateObject("Navigation").AddComponent<NavigationSettings>().maxAgents = cap;
    SceneObject& floor = e.CreateObject("Floor");
    // The box is 1 high and centred at -0.5, so its top lies at y = 0, the height the walkers are
    // placed at.
    floor.Node().SetPosition({0, -0.5f, 0});
    floor.AddComponent<NavMeshSource>().size = {20, 1, 20};
    for (int i = 0; i < 3; ++i) {
      SceneObject& walker = e.CreateObject("Walker" + std::to_string(i));
      walker.Node().SetPosition({-4.0f + 4.0f * static_cast<float>(i), 0, 0});
      walker.AddComponent<NavAgent>();
    }
  });
  engine.Scenes().LoadNow(engine, "Crowd", SceneLoadMode::Replace);
  std::vector<NavAgent*> agents;
  engine.FindComponents(agents);
  int on = 0;
  for (const NavAgent* a : agents) on += a->IsOnNavMesh() ? 1 : 0;
  return on;
}

TEST(NavigationSettings, TheScenesCapBoundsItsCrowdAndWithoutOneTheDefaultHoldsAll) {
  EXPECT_EQ(AgentsOnMesh(2), 2);
  EXPECT_EQ(AgentsOnMesh(3), 3);
  EXPECT_EQ(AgentsOnMesh(0), 3);  // no settings: the default cap
}

TEST(NavigationSettings, CheckRefusesACapOutsideItsRange) {
  AssetDatabase assets;
  const struct {
    const char* cap;
    // 1 and 4096 are the accepted ends; 0 and 4097 lie just outside them.
    bool refused;
  } cases[] = {{"1", false}, {"4096", false}, {"0", true}, {"-5", true}, {"4097", true}, {"2000000000", true}};
  for (const auto& c : cases) {
    const std::string text = std::string(R"({"objects": [{"name": "Nav", "components": [)") +
                             R"({"type": "NavigationSettings", "fields": {"maxAgents": )" + c.cap + "}}]}]}";
    SceneErrorSink sink("cap.json");
    auto scene = ReadSceneText(text, assets, sink);
    // A bad cap must still parse, since RunSceneChecks needs a scene to work on.
    ASSERT_TRUE(scene) << c.cap;
    RunSceneChecks(*scene, sink);
    EXPECT_EQ(!sink.Empty(), c.refused) << c.cap << ": " << sink.Summary();
    if (c.refused && !sink.Empty()) {
      // Ties the refusal to the cap, so an unrelated error can't pass for it.
      EXPECT_NE(sink.Errors()[0].message.find("agent cap"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace engine
