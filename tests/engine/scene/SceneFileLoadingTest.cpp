/*
 * Loads scene files into an Engine and checks the order of lifecycle hooks, what replacing and
 * adding scenes keep, and how a background load waits for permission. LoadProbe writes
 * "object.hook" into one list shared by the whole program, which the tests compare or clear
 * between steps. LoadNow acts at once, while LoadScene and LoadSceneAsync take effect in RunFrame,
 * so those tests have to run frames before they look.
 */
#include <gtest/gtest.h>

#include "engine/asset/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneFileSource.h"

namespace engine {
namespace {

constexpr const char* kAssets = BOXING_TEST_FIXTURES "/assets";

// A function-local static is built on first use, so it is ready whenever a probe first writes to
// it.
std::vector<std::string>& Hooks() {
  static std::vector<std::string> hooks;
  return hooks;
}

struct LoadProbe : ComponentOf<LoadProbe> {
  void Note(const char* hook) { Hooks().push_back(Object().Name() + "." + hook); }
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnFirstFrame() override { Note("first"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
};

const RegisterComponent<LoadProbe> kProbe{"LoadProbe", [](auto&) {}};

class SceneFileLoading : public ::testing::Test {
 protected:
  void SetUp() override {
    // The list outlives each test, so entries from an earlier one must be dropped.
    Hooks().clear();
    engine.Scenes().AddSource(source);
  }

  bool Has(const char* name) const { return engine.FindObject(name) != nullptr; }

  AssetDatabase assets{kAssets};
  SceneFileSource source{kAssets, assets};
  Engine engine;
};

// Creation finishes for the whole scene before enabling starts, so an OnEnable can count on other
// objects having been created. OnFirstFrame waits for the next RunFrame.
TEST_F(SceneFileLoading, AllCreatedHooksRunBeforeAnyEnabledHookInFileOrder) {
  ASSERT_TRUE(engine.Scenes().LoadNow(engine, "Lobby", SceneLoadMode::Replace));
  EXPECT_EQ(Hooks(), (std::vector<std::string>{"Door.create", "Handle.create", "Bench.create", "Door.enable",
                                               "Handle.enable", "Bench.enable"}));
  Hooks().clear();
  engine.RunFrame();
  EXPECT_EQ(Hooks(), (std::vector<std::string>{"Door.first", "Handle.first", "Bench.first"}));
}

TEST_F(SceneFileLoading, ReplacingDestroysTheOldSceneBeforeTheNewOneIsCreated) {
  ASSERT_TRUE(engine.Scenes().LoadNow(engine, "Arena", SceneLoadMode::Replace));
  engine.RunFrame();
  // Drops the hooks from Arena's own load, so index 0 is the first hook of the swap.
  Hooks().clear();
  ASSERT_TRUE(engine.Scenes().LoadScene("Lobby"));
  engine.RunFrame();
  // Guards the three indexed reads below; the later hooks are not compared.
  ASSERT_GE(Hooks().size(), 3u);
  EXPECT_EQ(Hooks()[0], "Ring.disable");
  EXPECT_EQ(Hooks()[1], "Ring.destroy");
  EXPECT_EQ(Hooks()[2], "Door.create");
  EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Lobby");
}

TEST_F(SceneFileLoading, ReplaceKeepsOnlySurvivorsAndAddKeepsEverything) {
  SceneObject& keeper = engine.CreateObject("Keeper");
  // Without this mark the next Replace would remove the object, as it removes Door.
  keeper.SurviveSceneLoads();
  ASSERT_TRUE(engine.Scenes().LoadNow(engine, "Lobby", SceneLoadMode::Replace));
  ASSERT_TRUE(engine.Scenes().LoadNow(engine, "Arena", SceneLoadMode::Replace));
  EXPECT_TRUE(Has("Keeper"));
  EXPECT_FALSE(Has("Door"));
  EXPECT_TRUE(Has("Ring"));

  ASSERT_TRUE(engine.Scenes().LoadNow(engine, "Lobby", SceneLoadMode::Add));
  EXPECT_TRUE(Has("Keeper"));
  EXPECT_TRUE(Has("Ring"));
  EXPECT_TRUE(Has("Door"));
  // Arena and the added Lobby count; the Lobby loaded first was replaced and does not.
  EXPECT_EQ(engine.Scenes().LoadedSceneCount(), 2);
  EXPECT_EQ(engine.Scenes().ActiveSceneName(), "Arena") << "an added scene does not take over";
}

TEST_F(SceneFileLoading, ABackgroundLoadWaitsAtNineTenthsUntilActivationIsAllowed) {
  ASSERT_TRUE(engine.Scenes().LoadNow(engine, "Arena", SceneLoadMode::Replace));
  engine.Scenes().SetBackgroundLoadFrames(3);
  auto op = engine.Scenes().LoadSceneAsync("Lobby");
  ASSERT_TRUE(op);
  op->SetAllowSceneActivation(false);
  // Six frames are twice the three set for loading, so what still holds the scene back is the
  // activation flag, not unfinished work.
  for (int i = 0; i < 6; ++i) engine.RunFrame();
  EXPECT_NEAR(op->Progress(), 0.9f, 1e-6f);
  EXPECT_FALSE(op->IsDone());
  EXPECT_FALSE(Has("Door"));
  EXPECT_TRUE(Has("Ring")) << "the running scene goes on meanwhile";
  op->SetAllowSceneActivation(true);
  engine.RunFrame();
  EXPECT_TRUE(op->IsDone());
  EXPECT_FLOAT_EQ(op->Progress(), 1.0f);
  EXPECT_TRUE(Has("Door"));
  EXPECT_FALSE(Has("Ring"));
}

TEST_F(SceneFileLoading, OnlyNamesInsideTheScenesFolderAreScenes) {
  EXPECT_TRUE(source.Contains("Lobby"));
  EXPECT_FALSE(source.Contains("Nowhere"));
  // Joined to the scenes folder this would lead back to the real Lobby, so the refusal rests on
  // the form of the name and not on whether a file is there.
  EXPECT_FALSE(source.Contains("../scenes/Lobby"));
  EXPECT_FALSE(source.Contains("/etc/passwd"));
  std::string error;
  EXPECT_EQ(source.Prepare("../assets/scenes/Lobby", error), nullptr);
  EXPECT_NE(error.find("is not a scene name"), std::string::npos) << error;
}

}  // namespace
}  // namespace engine
