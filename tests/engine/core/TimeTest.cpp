/*
 * Checks that Time keeps its last good scale and fixed step when given a NaN or infinity, and that
 * game time still advances.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace {

TEST(Time, ScalesAndStepsThatAreNotFiniteAreRefusedAndLeaveTheClocksRunning) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (const float bad : {nan, inf, -inf}) {
    engine::Engine engine;
    engine::Time& time = engine.GetTime();
    time.SetTimeScale(0.5f);
    engine::LogCapture log;
    time.SetTimeScale(bad);
    time.SetFixedDelta(bad);
    EXPECT_FLOAT_EQ(time.TimeScale(), 0.5f) << bad;
    EXPECT_FLOAT_EQ(time.FixedDelta(), 0.02f) << bad;
    // One line from each of the two setters.
    EXPECT_EQ(log.Count("is not a finite number"), 2) << bad;
    engine.RunFrames(3);
    EXPECT_TRUE(std::isfinite(time.GameTime()));
    // At half scale, three frames of 1/60 s give 0.025 s of game time.
    EXPECT_NEAR(time.GameTime(), 3 * 0.5 / 60.0, 1e-6);
  }
  engine::Engine engine;
  engine.GetTime().SetTimeScale(-1.0f);
  EXPECT_FLOAT_EQ(engine.GetTime().TimeScale(), 0.0f) << "negatives still read as 0";
}

}  // namespace
