#include "core/SceneVariable.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/AssetFieldReader.h"
#include "core/SceneTransitionController.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace com::orvane::core {
namespace {

using nlohmann::json;

class SceneVariableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetConsoleEnabled(false);
    engine_.Scenes().Register("Start", [](engine::Engine& e) { e.CreateObject("start-root"); });
    engine_.Scenes().Register("Arena", [](engine::Engine& e) { e.CreateObject("arena-root"); });
    // Four load frames make progress move in quarters, hence the 0.25, 0.5 and 0.75 in the
    // expected bar values.
    engine_.Scenes().SetBackgroundLoadFrames(4);
    engine_.Scenes().AddLoadListener([this](const engine::SceneInfo& info, bool ok, const std::string&) {
      if (ok && info.name == "Arena") switchedAt_ = engine_.GetTime().RealTime();
    });
    reader_.AddAsset("variables/BarSpeed", barSpeed_);
  }
  // The console switch is static, so it is put back for the tests that follow.
  void TearDown() override { engine::Log::SetConsoleEnabled(true); }

  engine::Engine engine_;
  engine::LogCapture log_;
  test::AssetFieldReader reader_;
  FloatVariable barSpeed_;
  double switchedAt_ = -1.0;
};

TEST_F(SceneVariableTest, FreshAssetWritesItsFieldsByName) {
  EXPECT_EQ(test::AssetFieldReader::Write(SceneVariable{}),
            (json{{"sceneName", ""},
                  {"animationSpeedForLoadingBar", {{"UseConstant", true}, {"ConstantValue", 0.0}, {"Variable", nullptr}}},
                  {"loadSceneMode", "Replace"}}));
}

TEST_F(SceneVariableTest, LoadSceneForwardsItsSceneSpeedAndMode) {
  barSpeed_.Value = 1.0f;
  SceneVariable arena;
  reader_.Read(arena, {{"sceneName", "Arena"},
                       {"animationSpeedForLoadingBar", {{"UseConstant", false}, {"Variable", "variables/BarSpeed"}}},
                       {"loadSceneMode", "Add"}});
  EXPECT_EQ(arena.SceneName(), "Arena");
  // Start is opened first so that the Add mode has a scene to leave in place.
  ASSERT_TRUE(engine_.Scenes().LoadNow(engine_, "Start", engine::SceneLoadMode::Replace));

  std::vector<float> bar;
  int loadedCalls = 0;
  double loadedAt = -1.0;
  arena.LoadScene(engine::Callback<float>::FromCallable([&](float v) { bar.push_back(v); }),
                  engine::Callback<>::FromCallable([&] {
                    ++loadedCalls;
                    loadedAt = engine_.GetTime().RealTime();
                  }),
                  0.5f);
  EXPECT_TRUE(SceneTransitionController::IsSceneLoadOperationRunning());
  // The cap of 600 frames keeps a load that never finishes from hanging the run; the assertion
  // after it reports that case.
  for (int i = 0; i < 600 && SceneTransitionController::IsSceneLoadOperationRunning(); ++i) engine_.RunFrame();
  ASSERT_FALSE(SceneTransitionController::IsSceneLoadOperationRunning());

  // Full speed: the bar follows the load's progress step by step.
  const std::vector<float> expected = {0.0f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f};
  ASSERT_EQ(bar.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(bar[i], expected[i], 1e-6f) << i;
  EXPECT_NE(engine_.FindObject("start-root"), nullptr) << "added beside the open scene";
  EXPECT_NE(engine_.FindObject("arena-root"), nullptr);
  EXPECT_EQ(loadedCalls, 1);
  // The 0.5 passed to LoadScene separates the scene switch from the loaded callback; the upper
  // bound leaves 0.1 s for rounding up to whole frames.
  EXPECT_GE(loadedAt - switchedAt_, 0.5);
  EXPECT_LT(loadedAt - switchedAt_, 0.6);
}

TEST_F(SceneVariableTest, AFreshSpeedOfZeroIsRefused) {
  SceneVariable arena;
  reader_.Read(arena, {{"sceneName", "Arena"}});
  arena.LoadScene({}, {}, 0.0f);
  EXPECT_FALSE(SceneTransitionController::IsSceneLoadOperationRunning());
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "the loading bar speed must be at least 0.001"));
}

}  // namespace
}  // namespace com::orvane::core
