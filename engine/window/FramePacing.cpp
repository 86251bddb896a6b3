/*
 * Turns the frame-rate settings into either a swap interval or a minimum frame length, never both,
 * and computes what is left of a frame to sleep.
 */
#include "engine/window/FramePacing.h"

#include <algorithm>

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

double FrameWaitSeconds(const FramePacing& pacing, double frameStart, double now) {
  // With a 0.020 s minimum, 0.015 s elapsed leaves 0.005 s; an overlong frame gives 0.
  return std::max(0.0, pacing.minFrameSeconds - (now - frameStart));
}

}  // namespace engine
