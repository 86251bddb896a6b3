/*
 * Checks how the time scale climbs back to 1 after a slow-down to 0.05, both at the normal rate
 * and with a recovery length that is not positive.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "game/SlowMotionRecovery.h"

namespace {

TEST(SlowMotionRecovery, RecoversAtAFixedRealTimeRateAndLeavesTheFixedStep) {
  struct Case {
    int components;
    int framesToFull;  // 0.95 / (0.5 per second per component) at 60 frames a second
  };
  // One component needs 0.95 / 0.5 = 1.9 s, which is 114 frames. Every component adds its own
  // share each frame, so two halve that to 57, although only the first one starts the slow-down.
  for (const Case c : {Case{1, 114}, Case{2, 57}}) {
    engine::Engine engine;
    SlowmoManager* first = nullptr;
    for (int i = 0; i < c.components; ++i) {
      auto& m = engine.CreateObject("slowmo").AddComponent<SlowmoManager>();
      if (!first) first = &m;
    }
    engine.RunFrame();
    first->DoSlowmotion();
    EXPECT_FLOAT_EQ(engine.GetTime().TimeScale(), 0.05f);
    EXPECT_FLOAT_EQ(engine.GetTime().FixedDelta(), 0.001f);
    engine.RunFrames(c.framesToFull - 1);
    EXPECT_LT(engine.GetTime().TimeScale(), 1.0f) << c.components;
    engine.RunFrames(2);  // one frame of slack for float accumulation
    EXPECT_FLOAT_EQ(engine.GetTime().TimeScale(), 1.0f) << c.components;
    EXPECT_FLOAT_EQ(engine.GetTime().FixedDelta(), 0.001f);
  }
}

TEST(SlowMotionRecovery, ALengthOfZeroOrLessRecoversAtOnce) {
  // -0.0f compares equal to 0.0f, but dividing by it gives minus infinity, so it is tried as a
  // case of its own.
  for (const float length : {0.0f, -2.0f, -0.0f}) {
    engine::Engine engine;
    auto& m = engine.CreateObject("slowmo").AddComponent<TimeManager>();
    m.slowdownLength = length;
    engine.RunFrame();
    m.DoSlowmotion();
    engine.RunFrame();
    EXPECT_FLOAT_EQ(engine.GetTime().TimeScale(), 1.0f) << length;
    engine.RunFrames(5);
    EXPECT_FLOAT_EQ(engine.GetTime().TimeScale(), 1.0f) << length;
    EXPECT_GT(engine.GetTime().GameTime(), 0.0) << "time goes on";
  }
}

}  // namespace
