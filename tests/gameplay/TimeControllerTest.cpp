/*
 * Checks how the time controller moves the engine's time scale to a target over a span of real
 * time, and back to the values found at its creation. The tests request a transition, run frames
 * of 1/60 real second, then read the scale, the deltas and whether the component is still enabled;
 * it is disabled once a transition has ended. Requests can be chained through the end callback,
 * and the controller is also reached through its static Instance.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "gameplay/TimeController.h"

namespace com::orvane::gameplay {
namespace {

// The engine is declared first because the two references below are initialised from it, in order
// of declaration.
struct Fixture {
  engine::Engine engine;
  TimeController& tc = engine.CreateObject("time").AddComponent<TimeController>();
  engine::Time& time = engine.GetTime();
};

TEST(TimeController, SlowMotionThenRestoreChainSampledInRealTime) {
  Fixture f;
  const engine::Curve linear = engine::Curve::Linear(0, 0, 1, 1);
  int restoreEnded = 0;
  // The restore starts inside the slow-down's end callback, so the ending transition must not
  // switch the controller off or overwrite the new request afterwards.
  engine::Callback<> restore = engine::Callback<>::FromCallable([&] {
    TimeController::Instance->RestoreToInitialTimeScale(engine::Callback<>::FromCallable([&] { ++restoreEnded; }));
  });
  f.tc.DoSlowMotion(true, 0.5f, 0.2f, &linear, restore);

  // Sample the scale at fixed real times; each frame is 1/60 real seconds.
  std::vector<std::pair<int, float>> samples;
  // The slow-down takes about 30 frames and the 2 s restore about 120, so 200 frames leave room to
  // see that nothing moves after the end.
  for (int frame = 1; frame <= 200; ++frame) {
    f.engine.RunFrame();
    if (frame == 15 || frame == 31 || frame == 90 || frame == 200) samples.emplace_back(frame, f.time.TimeScale());
  }
  // Halfway through the 0.5 s slow-down (15 frames after the first update), about 0.6.
  EXPECT_NEAR(samples[0].second, 0.6f, 0.06f);
  // The slow-down ended at its target and the restore took over.
  EXPECT_NEAR(samples[1].second, 0.2f, 0.02f);
  // Halfway through the 2 s restore the eased curve is near its middle.
  EXPECT_GT(samples[2].second, 0.45f);
  EXPECT_LT(samples[2].second, 0.75f);
  EXPECT_FLOAT_EQ(samples[3].second, 1.0f);
  EXPECT_FLOAT_EQ(f.time.FixedDelta(), 0.02f);
  // Some 50 frames run after the restore has ended, so a callback fired on each later frame would
  // show as a higher count.
  EXPECT_EQ(restoreEnded, 1);
  EXPECT_FALSE(f.tc.Enabled());
}

TEST(TimeController, RestoreTargetsTheValuesOfTheFirstCreationNotTheirSquare) {
  engine::Engine engine;
  // Set before the controller is created, since its creation records the values to return to. The
  // later change to 1 gives the restore a distance to cover; applying 0.5 twice would end at 0.25.
  engine.GetTime().SetTimeScale(0.5f);
  engine.GetTime().SetFixedDelta(0.01f);
  auto& tc = engine.CreateObject("time").AddComponent<TimeController>();
  engine.GetTime().SetTimeScale(1.0f);
  tc.RestoreToInitialTimeScale();
  engine.RunFrames(200);
  EXPECT_FLOAT_EQ(engine.GetTime().TimeScale(), 0.5f);
  EXPECT_FLOAT_EQ(engine.GetTime().FixedDelta(), 0.01f);
}

TEST(TimeController, AtScaleZeroTheClockAndAbsoluteDeltaUseRealTime) {
  Fixture f;
  f.tc.DoSlowMotion(true, 0.5f, 0.0f, nullptr, {});  // factor 0 means the default 0.5
  f.engine.RunFrames(60);
  EXPECT_FLOAT_EQ(f.time.TimeScale(), 0.5f);
  // With the scale at 0 game time stands still, so the next transition can progress only on real
  // time. Its 0.5 s fit twice into the 60 frames.
  f.time.SetTimeScale(0.0f);
  f.tc.DoSlowMotion(true, 0.5f, 1.0f, nullptr, {});
  f.engine.RunFrames(60);  // would never end if the clock divided by the scale
  EXPECT_FALSE(f.tc.Enabled());
  EXPECT_FLOAT_EQ(f.time.TimeScale(), 1.0f);
}

TEST(TimeController, DirectSetUpBeforeAnyCurveUsesTheRestoreCurveAndLaterCopiesRemoveThemselves) {
  Fixture f;
  // This call takes no curve, and no earlier request has supplied one. The 90 frames cover its 1 s
  // with half a second to spare.
  f.tc.SetConfiguretionForTimeBending(false, 1.0f, 0.5f, {});
  f.engine.RunFrames(90);
  EXPECT_FLOAT_EQ(f.time.TimeScale(), 0.5f);
  engine::SceneObject& second = f.engine.CreateObject("second");
  second.AddComponent<TimeController>();
  f.engine.RunFrame();
  EXPECT_EQ(TimeController::Instance.Get(), &f.tc);
  // Looked up by name because the object is gone after that frame and the reference to it must not
  // be used.
  EXPECT_EQ(f.engine.FindObject("second"), nullptr);
}

TEST(TimeController, GetAbsoluteDeltaTimeUndoesTheScale) {
  Fixture f;
  f.tc.DoSlowMotion(true, 0.1f, 0.2f, nullptr, {});
  f.engine.RunFrames(30);
  f.engine.RunFrame();
  // At scale 0.2 a frame's game delta is 1/300 s; divided by 0.2 it is 1/60 s again.
  EXPECT_NEAR(f.tc.GetAbsoluteDeltaTime(), 1.0f / 60.0f, 1e-5f);
}

TEST(TimeController, RequestsWithAFactorOrDurationThatIsNotFiniteAreRefused) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    float duration;
    float factor;
  };
  for (const Case c : {Case{"NaN factor", 0.5f, nan}, Case{"NaN duration", nan, 0.2f},
                       Case{"infinite duration", inf, 0.2f}, Case{"infinite factor", 0.5f, inf},
                       Case{"minus infinite factor", 0.5f, -inf}}) {
    for (int request = 0; request < 3; ++request) {
      // A fresh engine for each of the 15 combinations, so that one refused request cannot affect
      // the next.
      Fixture f;
      f.tc.DoSlowMotion(true, 1.0f, 0.5f, nullptr, {});  // a transition already running
      f.engine.RunFrames(10);
      engine::LogCapture log;
      if (request == 0) f.tc.DoSlowMotion(true, c.duration, c.factor, nullptr, {});
      if (request == 1) f.tc.DoFastMotion(true, c.duration, c.factor, nullptr, {});
      if (request == 2) f.tc.SetConfiguretionForTimeBending(true, c.duration, c.factor, {});
      EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "must be finite numbers")) << c.what << " " << request;
      // With the 10 frames before, this passes the 60 frames of the running 1 s transition, which
      // must reach its own target of 0.5.
      f.engine.RunFrames(60);
      EXPECT_FLOAT_EQ(f.time.TimeScale(), 0.5f) << c.what << " " << request << ": the running one ends as it was";
      EXPECT_TRUE(std::isfinite(f.time.GameTime()));
      EXPECT_FLOAT_EQ(f.tc.GetAbsoluteTimeScale(), 0.5f);
    }
  }
}

TEST(TimeController, ATransitionEndsAfterTheGameHasRunForDays) {
  Fixture f;
  // About 7.7 days of game time in a few hundred frames.
  f.time.SetTimeScale(4e4f);
  // 1000 frames x 1/60 s x 40000 is about 666,667 s of game time.
  f.engine.RunFrames(1000);
  f.time.SetTimeScale(1.0f);
  // From 2^19 = 524288 on, neighbouring floats lie 0.0625 apart, so a frame of about 0.0167 s
  // added to a float clock would be lost and the transition would not end.
  ASSERT_GT(f.time.GameTime(), 524288.0);
  int ended = 0;
  f.tc.DoSlowMotion(true, 0.5f, 0.2f, nullptr, engine::Callback<>::FromCallable([&] { ++ended; }));
  f.engine.RunFrames(40);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(f.tc.Enabled());
  EXPECT_FLOAT_EQ(f.time.TimeScale(), 0.2f);
}

TEST(TimeController, AtAbsoluteScaleZeroTheAbsoluteDeltaIsTheRealDelta) {
  engine::Engine engine;
  engine.GetTime().SetTimeScale(0.0f);
  auto& tc = engine.CreateObject("time").AddComponent<TimeController>();
  engine.RunFrames(2);
  ASSERT_FLOAT_EQ(tc.GetAbsoluteTimeScale(), 0.0f);
  ASSERT_FLOAT_EQ(engine.GetTime().GameDelta(), 0.0f);
  // Undoing the scale by division would be 0 / 0 here, which is NaN, hence the fall back to the
  // real delta.
  const float delta = tc.GetAbsoluteDeltaTime();
  EXPECT_TRUE(std::isfinite(delta));
  EXPECT_NEAR(delta, 1.0f / 60.0f, 1e-6f);
}

}  // namespace
}  // namespace com::orvane::gameplay
