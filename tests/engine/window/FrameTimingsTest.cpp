#include "engine/window/FrameTimings.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace engine {
namespace {

// A clock the test's components move on by a known amount in each phase.
double g_now = 0.0;
double FakeNow() { return g_now; }

struct Spend final : ComponentOf<Spend> {
  int fixedSteps = 0;
  void OnFixedStep() override {
    ++fixedSteps;
    g_now += 1.0;
  }
  void OnUpdate() override { g_now += 10.0; }
  void OnLateUpdate() override { g_now += 100.0; }
};

struct SlowInput final : EngineSystem {
  void ReadInput() override { g_now += 1000.0; }
};

TEST(FrameProbe, SplitsAFrameIntoTheEnginesPhases) {
  g_now = 0.0;
  SlowInput input;  // systems outlive the engine, which calls them to its end
  FrameProbe probe(&FakeNow);
  Engine engine;
  engine.GetTime().SetFixedDelta(1.0f / 120.0f);  // two fixed steps in a 1/60 s frame
  Spend& spend = engine.CreateObject("spender").AddComponent<Spend>();
  engine.AddSystem(input);
  engine.AddSystem(probe);
  engine.SetEndOfFrameCommit([] { g_now += 10000.0; });

  engine.RunFrame();  // fixed hooks start with the component's second frame
  spend.fixedSteps = 0;

  FrameTimings timings;
  probe.BeginFrame();
  engine.RunFrame();
  probe.EndFrame(timings);
  timings.EndFrame(g_now);

  ASSERT_GT(spend.fixedSteps, 0);
  EXPECT_DOUBLE_EQ(timings.Last(FramePhase::Fixed), spend.fixedSteps * 1.0);
  EXPECT_DOUBLE_EQ(timings.Last(FramePhase::Input), 1000.0);
  EXPECT_DOUBLE_EQ(timings.Last(FramePhase::Update), 10.0);
  EXPECT_DOUBLE_EQ(timings.Last(FramePhase::Late), 100.0);
  EXPECT_DOUBLE_EQ(timings.Last(FramePhase::EndOfFrame), 10000.0);
}

TEST(FrameProbe, AFrameWithoutFixedStepsGivesThemNoTime) {
  g_now = 0.0;
  FrameProbe probe(&FakeNow);
  Engine engine;
  engine.GetTime().SetFixedDelta(1.0f);
  engine.CreateObject("spender").AddComponent<Spend>();
  engine.AddSystem(probe);
  FrameTimings timings;
  probe.BeginFrame();
  engine.RunFrame();
  probe.EndFrame(timings);
  timings.EndFrame(g_now);
  EXPECT_DOUBLE_EQ(timings.Last(FramePhase::Fixed), 0.0);
  EXPECT_DOUBLE_EQ(timings.Last(FramePhase::Update), 10.0);
}

TEST(FrameTimings, AveragesAndMaximaCoverTheLastFramesOnly) {
  FrameTimings t;
  t.Add(FramePhase::DrawScene, 9.0);  // one slow frame, then a window's worth of fast ones
  t.EndFrame(10.0);
  EXPECT_DOUBLE_EQ(t.Max(FramePhase::DrawScene), 9.0);
  for (int i = 0; i < FrameTimings::kWindow; ++i) {
    t.Add(FramePhase::DrawScene, 1.0);
    t.Add(FramePhase::DrawScene, 0.5);  // a phase timed in two pieces adds up
    t.EndFrame(2.0);
  }
  EXPECT_EQ(t.Frames(), FrameTimings::kWindow);
  EXPECT_DOUBLE_EQ(t.Average(FramePhase::DrawScene), 1.5);
  EXPECT_DOUBLE_EQ(t.Max(FramePhase::DrawScene), 1.5);
  EXPECT_DOUBLE_EQ(t.AverageFrame(), 2.0);
  EXPECT_DOUBLE_EQ(t.Average(FramePhase::Present), 0.0);
}

}  // namespace
}  // namespace engine
