/*
 * Checks how PacedClock turns a time source into frame deltas, with a clock set by hand so that no
 * test has to wait. The tests move FakeTime's now and then ask for a delta, which covers the step
 * since the call before. The last test hands the clock to an Engine through its options and reads
 * the deltas back from the engine's time.
 */
#include "engine/window/PacedClock.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"

namespace engine {
namespace {

struct FakeTime {
  double now = 0.0;
  // The source captures this, so the FakeTime must stay in place and outlive the clock that reads
  // it.
  PacedClock::TimeSource Source() {
    return [this] { return now; };
  }
};

TEST(PacedClock, GivesTheWallClockTimeBetweenFramesAfterANominalFirstFrame) {
  FakeTime t;
  PacedClock clock(0.1, t.Source());
  EXPECT_DOUBLE_EQ(clock.NextFrameDelta(), PacedClock::kNominalDelta) << "the time before the first frame is not a frame";
  t.now += 0.02;
  EXPECT_NEAR(clock.NextFrameDelta(), 0.02, 1e-9);
  t.now += 0.005;
  EXPECT_NEAR(clock.NextFrameDelta(), 0.005, 1e-9);
}

TEST(PacedClock, ClampsStallsAndNeverGivesAnEmptyOrNegativeFrame) {
  struct Case {
    double step;
    double expected;
  };
  const Case cases[] = {
      {3.0, 0.1},                       // a stall (a dragged window, a breakpoint)
      {0.1, 0.1},                       // just at the limit
      {0.0, PacedClock::kMinDelta},     // two frames in the same tick
      {-0.5, PacedClock::kMinDelta},    // a clock stepping back
  };
  for (const Case& c : cases) {
    FakeTime t;
    PacedClock clock(0.1, t.Source());
    // Uses up the nominal first frame; without this call the step below would not be measured.
    clock.NextFrameDelta();
    t.now += c.step;
    EXPECT_NEAR(clock.NextFrameDelta(), c.expected, 1e-9) << "step " << c.step;
  }
}

TEST(PacedClock, AfterARestartThePauseIsNotCountedAsAFrame) {
  FakeTime t;
  PacedClock clock(0.1, t.Source());
  clock.NextFrameDelta();
  t.now += 0.016;
  clock.NextFrameDelta();
  clock.Restart();
  t.now += 0.09;  // paused for less than the clamp: still not a frame
  EXPECT_DOUBLE_EQ(clock.NextFrameDelta(), PacedClock::kNominalDelta);
  t.now += 0.03;
  EXPECT_NEAR(clock.NextFrameDelta(), 0.03, 1e-9);
}

TEST(PacedClock, DrivesTheEnginesFrames) {
  FakeTime t;
  EngineOptions options;
  options.clock = std::make_unique<PacedClock>(0.1, t.Source());
  Engine engine(std::move(options));
  engine.GetTime().SetTimeScale(0.5f);
  engine.RunFrame();
  t.now += 0.03;
  engine.RunFrame();
  EXPECT_FLOAT_EQ(engine.GetTime().RealDelta(), 0.03f);
  // The time scale touches game time alone: 0.03 x 0.5 = 0.015, while RealDelta stays 0.03.
  EXPECT_FLOAT_EQ(engine.GetTime().GameDelta(), 0.015f);
  EXPECT_NEAR(engine.GetTime().RealTime(), PacedClock::kNominalDelta + 0.03, 1e-9);
}

}  // namespace
}  // namespace engine
