#include "engine/window/FramePacing.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(FramePacing, FollowsTheVsyncCountThenTheTargetRateThenTheDisplay) {
  struct Case {
    int targetFrameRate;
    int vsyncCount;
    bool vsyncAvailable;
    int swapInterval;
    double minFrameSeconds;
  };
  const Case cases[] = {
      {-1, 0, true, 1, 0.0},          // the default: vsync where there is one
      {-1, 0, false, 0, 0.0},         // a virtual display: as fast as it can
      {30, 0, true, 0, 1.0 / 30.0},   // a target rate sleeps out each frame
      {30, 0, false, 0, 1.0 / 30.0},
      {60, 2, true, 2, 0.0},          // a vsync count wins over the target rate
      {60, 2, false, 0, 1.0 / 60.0},  // ... where the display has vsync
      {0, 0, true, 1, 0.0},           // 0 is no target
  };
  for (const Case& c : cases) {
    const FramePacing p = ChooseFramePacing(c.targetFrameRate, c.vsyncCount, c.vsyncAvailable);
    EXPECT_EQ(p.swapInterval, c.swapInterval) << c.targetFrameRate << " fps, vsync " << c.vsyncCount;
    EXPECT_DOUBLE_EQ(p.minFrameSeconds, c.minFrameSeconds) << c.targetFrameRate << " fps, vsync " << c.vsyncCount;
  }
}

TEST(FramePacing, InABrowserEveryFrameIsAnAnimationFrame) {
  struct Case {
    int targetFrameRate;
    int vsyncCount;
    int swapInterval;
  };
  const Case cases[] = {
      {-1, 0, 1},    // the default
      {60, 0, 1},    // the game's cap: the display's rate, not an unpaced loop
      {9001, 0, 1},  // as fast as it can is as fast as the display
      {30, 0, 2},    // every other animation frame
      {25, 0, 2},    // the nearest
      {20, 0, 3},
      {60, 2, 2},    // a vsync count wins
      {0, 0, 1},
  };
  for (const Case& c : cases) {
    const FramePacing p = ChooseBrowserFramePacing(c.targetFrameRate, c.vsyncCount);
    EXPECT_EQ(p.swapInterval, c.swapInterval) << c.targetFrameRate << " fps, vsync " << c.vsyncCount;
    EXPECT_DOUBLE_EQ(p.minFrameSeconds, 0.0);
  }
}

TEST(FramePacing, WaitsOnlyForWhatIsLeftOfTheFrame) {
  FramePacing p;
  p.minFrameSeconds = 0.04;
  EXPECT_NEAR(FrameWaitSeconds(p, 10.0, 10.01), 0.03, 1e-9);
  EXPECT_DOUBLE_EQ(FrameWaitSeconds(p, 10.0, 10.05), 0.0) << "a late frame does not wait";
  EXPECT_DOUBLE_EQ(FrameWaitSeconds(FramePacing{}, 10.0, 10.0), 0.0);
}

}  // namespace
}  // namespace engine
