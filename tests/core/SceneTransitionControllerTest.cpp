#include "core/SceneTransitionController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/object/Component.h"

namespace com::orvane::core {
namespace {

using engine::SceneLoadMode;

constexpr const char* kAlreadyRunning =
    "Scene transition already running. Failed to take the request on new loaded scene : ";

// The log line exactly as given, at error level.
bool HasErrorLine(const engine::LogCapture& log, const std::string& text) {
  for (const engine::LogLine& line : log.Lines()) {
    if (line.level == engine::LogLevel::Error && line.text == text) return true;
  }
  return false;
}

// A scene file that cannot be read.
class BrokenSource final : public engine::SceneSource {
 public:
  // Claims the name "Broken" and then fails to prepare it. This gives a load that is found but
  // cannot start, unlike a name that no source knows.
  bool Contains(const std::string& name) const override { return name == "Broken"; }
  std::unique_ptr<engine::PreparedScene> Prepare(const std::string&, std::string& error) override {
    error = "unreadable scene file";
    return nullptr;
  }
};

// What the callbacks saw, and when.
struct Observed {
  // The two lists grow together: entry i of barSawNextScene tells whether the new scene was in
  // when bar[i] was reported.
  std::vector<float> bar;
  std::vector<bool> barSawNextScene;
  int loadedCalls = 0;
  bool loadedSawNextScene = false;
  // Times start at -1, which no real time equals, so a callback that did not run can be
  // recognised.
  double loadedAt = -1.0;
  double switchedAt = -1.0;
};

class SceneTransition : public ::testing::Test {
 protected:
  void SetUp() override {
    // The running flag belongs to the static controller and not to the fixture, so a transition
    // left over from another test would make every request here fail.
    ASSERT_FALSE(SceneTransitionController::IsSceneLoadOperationRunning()) << "a load leaked from another test";
    engine::Log::SetConsoleEnabled(false);
    engine_.Scenes().Register("Start", [](engine::Engine& e) { e.CreateObject("start-root"); });
    engine_.Scenes().Register("Next", [](engine::Engine& e) { e.CreateObject("next-root"); });
    engine_.Scenes().AddSource(broken_);
    // With four frames the load's progress takes several distinct values, which makes the steps of
    // the bar predictable.
    engine_.Scenes().SetBackgroundLoadFrames(4);
    // Notes when the new scene went in, independently of the controller, so the delay can be
    // measured from the switch itself.
    engine_.Scenes().AddLoadListener([this](const engine::SceneInfo& info, bool ok, const std::string&) {
      if (ok && info.name == "Next") seen_.switchedAt = engine_.GetTime().RealTime();
    });
  }
  void TearDown() override { engine::Log::SetConsoleEnabled(true); }

  // The root object exists once the scene's setup has run, which makes it a direct sign that the
  // switch has happened.
  bool NextSceneIsIn() const { return engine_.FindObject("next-root") != nullptr; }

  engine::Callback<float> Progress() {
    return engine::Callback<float>::FromCallable([this](float v) {
      seen_.bar.push_back(v);
      seen_.barSawNextScene.push_back(NextSceneIsIn());
    });
  }
  engine::Callback<> Loaded() {
    return engine::Callback<>::FromCallable([this] {
      ++seen_.loadedCalls;
      seen_.loadedSawNextScene = NextSceneIsIn();
      seen_.loadedAt = engine_.GetTime().RealTime();
    });
  }

  void Load(const std::string& scene, float speed, float delay = 0.0f, SceneLoadMode mode = SceneLoadMode::Replace) {
    SceneTransitionController::LoadScene(scene, Progress(), Loaded(), speed, delay, mode);
  }

  // Runs frames until the controller is idle; false if it never gets there.
  bool RunUntilIdle(int maxFrames = 600) {
    // The frame limit turns a transition that never ends into a test failure instead of a hang.
    for (int i = 0; i < maxFrames && SceneTransitionController::IsSceneLoadOperationRunning(); ++i) engine_.RunFrame();
    return !SceneTransitionController::IsSceneLoadOperationRunning();
  }

  engine::Engine engine_;
  BrokenSource broken_;
  engine::LogCapture log_;
  Observed seen_;
};

TEST_F(SceneTransition, AtFullSpeedTheBarJumpsToTheLoadsProgressAndEndsAtOneBeforeTheSwitch) {
  // Speeds above 1 are taken as 1.
  for (float speed : {1.0f, 5.0f}) {
    SCOPED_TRACE(speed);
    seen_ = {};
    // The previous pass left "Next" loaded. Replacing it first is what makes NextSceneIsIn()
    // meaningful in the second pass.
    ASSERT_TRUE(engine_.Scenes().LoadNow(engine_, "Start", SceneLoadMode::Replace));
    Load("Next", speed);
    ASSERT_TRUE(RunUntilIdle());
    // The load reports 0.225 more progress at the end of each of its 4 frames; the bar reads the
    // progress at each step, one step per frame, and the final step reports 1 exactly.
    const std::vector<float> expected = {0.0f, 0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f};
    ASSERT_EQ(seen_.bar.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(seen_.bar[i], expected[i], 1e-6f) << i;
    // The earlier values are compared with a tolerance, but the last one is set and not computed,
    // so it must be 1 to the bit.
    EXPECT_EQ(seen_.bar.back(), 1.0f);
    for (bool sawNext : seen_.barSawNextScene) EXPECT_FALSE(sawNext) << "the bar is full before the switch";
    EXPECT_EQ(seen_.loadedCalls, 1);
    EXPECT_TRUE(seen_.loadedSawNextScene);
    EXPECT_EQ(engine_.Scenes().ActiveSceneName(), "Next");
  }
}

TEST_F(SceneTransition, AtATenthTheBarClosesATenthOfTheGapEachStep) {
  Load("Next", 0.1f);
  ASSERT_TRUE(RunUntilIdle());
  // Each step adds a tenth of the distance to the load's progress, which goes 0.25, 0.5, 0.75, 1.
  // So 0.1 * 0.25 gives 0.025, then 0.025 + 0.1 * 0.475 gives 0.0725, then 0.0725 + 0.1 * 0.6775
  // gives 0.14025, and 0.1 * 0.85975 more gives 0.226225.
  const std::vector<float> leading = {0.0f, 0.0f, 0.025f, 0.0725f, 0.14025f, 0.226225f};
  // Makes sure that enough reports follow the leading ones for the indices last - 1 and last - 2
  // used below.
  ASSERT_GT(seen_.bar.size(), leading.size() + 2);
  for (size_t i = 0; i < leading.size(); ++i) EXPECT_NEAR(seen_.bar[i], leading[i], 1e-6f) << i;
  // With the load ready, the gap to 1 shrinks by a tenth per step until the bar passes 0.99.
  const size_t last = seen_.bar.size() - 1;
  for (size_t i = leading.size(); i < last; ++i) {
    EXPECT_NEAR(1.0f - seen_.bar[i], 0.9f * (1.0f - seen_.bar[i - 1]), 1e-5f) << i;
  }
  // A gap that shrinks by a factor would not reach 0, so passing 0.99 ends the climb. From
  // 0.226225 that takes about 42 more steps, and then one report of exactly 1 follows.
  EXPECT_GT(seen_.bar[last - 1], 0.99f);
  EXPECT_LE(seen_.bar[last - 2], 0.99f);
  EXPECT_EQ(seen_.bar[last], 1.0f);
  for (bool sawNext : seen_.barSawNextScene) EXPECT_FALSE(sawNext);
  EXPECT_EQ(seen_.loadedCalls, 1);
}

TEST_F(SceneTransition, AnInstantLoadStillShowsARisingBarPastNinetyNineHundredths) {
  engine_.Scenes().SetBackgroundLoadFrames(1);
  // At half speed the gap to a finished load halves with each step: 0.5, 0.75, 0.875 and so on,
  // until 0.9921875 passes the limit.
  Load("Next", 0.5f);
  ASSERT_TRUE(RunUntilIdle());
  ASSERT_GE(seen_.bar.size(), 4u);
  const size_t last = seen_.bar.size() - 1;
  // Starts at 2 because the first two reports may both be 0, as in the slower loads.
  for (size_t i = 2; i < last; ++i) EXPECT_GT(seen_.bar[i], seen_.bar[i - 1]) << i;
  EXPECT_GT(seen_.bar[last - 1], 0.99f);
  EXPECT_EQ(seen_.bar[last], 1.0f);
  EXPECT_EQ(seen_.loadedCalls, 1);
}

TEST_F(SceneTransition, TheDelayPostponesOnSceneLoadedAfterTheSwitch) {
  // The loaded callback comes a little after the switch even without a delay. The first pass
  // measures that time, and the later passes subtract it, so the zero delay has to stay first in
  // the list.
  double undelayed = 0.0;
  for (float delay : {0.0f, 0.5f, 1.25f}) {
    SCOPED_TRACE(delay);
    seen_ = {};
    Load("Next", 1.0f, delay);
    ASSERT_TRUE(RunUntilIdle());
    ASSERT_EQ(seen_.loadedCalls, 1);
    ASSERT_GE(seen_.switchedAt, 0.0);
    const double sinceSwitch = seen_.loadedAt - seen_.switchedAt;
    if (delay == 0.0f) {
      undelayed = sinceSwitch;
      EXPECT_LT(sinceSwitch, 0.1);
    } else {
      EXPECT_NEAR(sinceSwitch - undelayed, delay, 1e-6);
    }
  }
}

TEST_F(SceneTransition, ASecondRequestIsRefusedWhileALoadRuns) {
  Load("Next", 1.0f);
  // Three frames are fewer than the four the load takes, so it is certainly still running when the
  // second request arrives.
  engine_.RunFrames(3);
  SceneTransitionController::LoadScene("Start", {}, {}, 1.0f, 0.0f, SceneLoadMode::Replace);
  EXPECT_EQ(log_.Count(kAlreadyRunning), 1);
  EXPECT_TRUE(HasErrorLine(log_, std::string(kAlreadyRunning) + "Start"));
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(seen_.loadedCalls, 1);
  EXPECT_EQ(engine_.Scenes().ActiveSceneName(), "Next") << "the running load is unaffected";
  // The refused request did not reach the scene loader at all.
  EXPECT_EQ(engine_.Scenes().LoadCount(), 1);
}

TEST_F(SceneTransition, ARequestFromInsideOnSceneLoadedIsRefusedAndOneAfterItIsTaken) {
  bool runningInside = false;
  SceneTransitionController::LoadScene(
      "Next", {},
      engine::Callback<>::FromCallable([&] {
        // The transition still counts as running while its own callback executes, so a follow-up
        // scene cannot be requested from there.
        runningInside = SceneTransitionController::IsSceneLoadOperationRunning();
        SceneTransitionController::LoadScene("Start", {}, {}, 1.0f, 0.0f, SceneLoadMode::Replace);
      }),
      1.0f, 0.0f, SceneLoadMode::Replace);
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_TRUE(runningInside);
  EXPECT_EQ(log_.Count(kAlreadyRunning), 1);
  EXPECT_TRUE(HasErrorLine(log_, std::string(kAlreadyRunning) + "Start"));

  Load("Start", 1.0f);
  EXPECT_TRUE(SceneTransitionController::IsSceneLoadOperationRunning());
  ASSERT_TRUE(RunUntilIdle());
  // The first transition used a callback of its own, so this counts just the second one.
  EXPECT_EQ(seen_.loadedCalls, 1);
  EXPECT_EQ(engine_.Scenes().ActiveSceneName(), "Start");
}

// Starts a transition from the scene it replaces.
struct Caller : engine::ComponentOf<Caller> {
  int* loadedCalls = nullptr;
  void CountLoaded() { ++*loadedCalls; }
  void OnFirstFrame() override {
    // Bind ties the callback to this component, which lets it be skipped once the component is
    // gone. A plain lambda capturing this would have no such check.
    SceneTransitionController::LoadScene("Next", {}, engine::Callback<>::Bind(this, &Caller::CountLoaded), 1.0f, 0.0f,
                                         SceneLoadMode::Replace);
  }
};

TEST_F(SceneTransition, TheSequenceOutlivesTheCallersReplacedScene) {
  int boundCalls = 0;
  engine_.Scenes().Register("Menu", [&boundCalls](engine::Engine& e) {
    // The counter lives in the test and not in the component, so it can still be read after the
    // menu scene has been destroyed.
    e.CreateObject("menu").AddComponent<Caller>().loadedCalls = &boundCalls;
  });
  ASSERT_TRUE(engine_.Scenes().LoadNow(engine_, "Menu", SceneLoadMode::Replace));
  // One frame is enough for the component's OnFirstFrame to run and request the transition.
  engine_.RunFrame();
  ASSERT_TRUE(SceneTransitionController::IsSceneLoadOperationRunning());
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(engine_.FindObject("menu"), nullptr);
  EXPECT_NE(engine_.FindObject("next-root"), nullptr);
  EXPECT_EQ(boundCalls, 0) << "a callback bound to the destroyed caller is skipped";
}

TEST_F(SceneTransition, AddingKeepsTheOpenScene) {
  ASSERT_TRUE(engine_.Scenes().LoadNow(engine_, "Start", SceneLoadMode::Replace));
  // In Add mode the new scene joins the open one, so both root objects must be found at the end.
  Load("Next", 1.0f, 0.0f, SceneLoadMode::Add);
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_NE(engine_.FindObject("start-root"), nullptr);
  EXPECT_NE(engine_.FindObject("next-root"), nullptr);
  EXPECT_EQ(seen_.loadedCalls, 1);
}

TEST_F(SceneTransition, ALoadThatCannotStartIsReportedAndLeavesTheControllerIdle) {
  const struct {
    const char* scene;
    const char* reason;
  } cases[] = {
      {"Nowhere", "Scene 'Nowhere' cannot be loaded: no scene of that name"},
      {"Broken", "Scene 'Broken' failed to load: unreadable scene file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    seen_ = {};
    log_.Clear();
    const int loadsBefore = engine_.Scenes().LoadCount();
    Load(c.scene, 1.0f);
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_TRUE(HasErrorLine(log_, c.reason));
    EXPECT_EQ(log_.Lines().size(), 1u) << "one failure, one line";
    EXPECT_EQ(seen_.loadedCalls, 0);
    engine_.RunFrames(60);
    EXPECT_EQ(seen_.loadedCalls, 0);
    EXPECT_EQ(engine_.Scenes().LoadCount(), loadsBefore);

    Load("Next", 1.0f);
    EXPECT_TRUE(SceneTransitionController::IsSceneLoadOperationRunning()) << "later requests are taken again";
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(seen_.loadedCalls, 1);
    EXPECT_EQ(log_.Count(kAlreadyRunning), 0);
  }
}

TEST_F(SceneTransition, ABarSpeedThatCouldNeverFillTheBarIsRefusedBeforeAnythingStarts) {
  for (float speed : {0.0f, -0.5f, std::numeric_limits<float>::quiet_NaN(), 1e-6f, 1e-7f, 0.0009f}) {
    SCOPED_TRACE(speed);
    seen_ = {};
    log_.Clear();
    Load("Next", speed);
    EXPECT_FALSE(SceneTransitionController::IsSceneLoadOperationRunning());
    EXPECT_TRUE(HasErrorLine(
        log_,
        "Scene transition refused scene : Next : the loading bar speed must be at least 0.001, or the bar never fills"));
    engine_.RunFrames(30);
    EXPECT_TRUE(seen_.bar.empty());
    EXPECT_EQ(seen_.loadedCalls, 0);
    EXPECT_EQ(engine_.Scenes().LoadCount(), 0);
  }
  Load("Next", 1.0f);
  ASSERT_TRUE(RunUntilIdle());
  EXPECT_EQ(seen_.loadedCalls, 1);
}

TEST_F(SceneTransition, TheSlowestSpeedTakenStillFillsTheBarAndEnds) {
  Load("Next", 0.001f);
  ASSERT_TRUE(RunUntilIdle(6000));
  EXPECT_EQ(seen_.loadedCalls, 1);
}

TEST_F(SceneTransition, ADelayThatIsNotFiniteIsRefusedBeforeAnythingStarts) {
  for (float delay : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
    SCOPED_TRACE(delay);
    seen_ = {};
    log_.Clear();
    Load("Next", 1.0f, delay);
    EXPECT_FALSE(SceneTransitionController::IsSceneLoadOperationRunning());
    EXPECT_TRUE(HasErrorLine(log_,
                             "Scene transition refused scene : Next : the delay must be a finite number of seconds, "
                             "or the load never ends"));
    engine_.RunFrames(10);
    EXPECT_EQ(engine_.Scenes().LoadCount(), 0);
  }
}

TEST_F(SceneTransition, ANegativeDelayCallsOnSceneLoadedAsNoDelayDoes) {
  std::vector<double> sinceSwitch;
  for (float delay : {0.0f, -0.5f, -1e6f}) {
    SCOPED_TRACE(delay);
    seen_ = {};
    Load("Next", 1.0f, delay);
    ASSERT_TRUE(RunUntilIdle());
    ASSERT_EQ(seen_.loadedCalls, 1);
    sinceSwitch.push_back(seen_.loadedAt - seen_.switchedAt);
  }
  EXPECT_DOUBLE_EQ(sinceSwitch[1], sinceSwitch[0]);
  EXPECT_DOUBLE_EQ(sinceSwitch[2], sinceSwitch[0]);
}

// Uses a plain test instead of the fixture because the engine has to be destroyed in the middle of
// the test body.
TEST(SceneTransitionEngine, AnEngineThatEndsMidLoadLeavesTheControllerIdle) {
  {
    engine::Engine engine;
    engine.Scenes().Register("Next", [](engine::Engine& e) { e.CreateObject("next-root"); });
    SceneTransitionController::LoadScene("Next", {}, {}, 1.0f, 0.0f, SceneLoadMode::Replace);
    // Stops partway through the load, so the engine is destroyed with a transition still open.
    engine.RunFrames(3);
    ASSERT_TRUE(SceneTransitionController::IsSceneLoadOperationRunning());
  }
  // The controller outlives the engine. If its flag stayed set, no later engine could start a
  // transition.
  EXPECT_FALSE(SceneTransitionController::IsSceneLoadOperationRunning());
}

}  // namespace
}  // namespace com::orvane::core
