/*
 * Turns the frame settings into a swap interval or a minimum frame time, and computes the wait
 * left in a frame.
 */
#include "engine/window/FramePacing.h"

#include <algorithm>
#include <cmath>

namespace engine {

FramePacing ChooseFramePacing(int targetFrameRate, int vsyncCount, bool vsyncAvailable) {
  FramePacing p;
  if (vsyncCount > 0 && vsyncAvailable) {
    p.swapInterval = vsyncCount;
    return p;
  }
  if (targetFrameRate > 0) {
    p.minFrameSeconds = 1.0 / targetFrameRate;
    return p;
  }
  p.swapInterval = vsyncAvailable ? 1 : 0;
  return p;
}

FramePacing ChooseBrowserFramePacing(int targetFrameRate, int vsyncCount) {
  constexpr int kDisplayRate = 60;
  FramePacing p;
  p.swapInterval = 1;
  if (vsyncCount > 0) {
    p.swapInterval = vsyncCount;
  } else if (targetFrameRate > 0 && targetFrameRate < kDisplayRate) {
    // Rounds to the nearest interval: a target of 25 gives 2.4, so 2 (30 fps); 45 gives 1.33, so
    // 1.
    p.swapInterval = std::max(1, static_cast<int>(std::lround(static_cast<double>(kDisplayRate) / targetFrameRate)));
  }
  return p;
}

double FrameWaitSeconds(const FramePacing& pacing, double frameStart, double now) {
  // With a minimum of 0.020 s and 0.015 s gone, 0.005 s remain; a late frame waits 0.
  return std::max(0.0, pacing.minFrameSeconds - (now - frameStart));
}

}  // namespace engine
