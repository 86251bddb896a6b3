#include "engine/window/PacedClock.h"

#include <algorithm>
#include <chrono>

namespace engine {

PacedClock::PacedClock(double maxDelta, TimeSource now)
    : now_(now ? std::move(now) : TimeSource(&PacedClock::SteadyNow)), maxDelta_(std::max(maxDelta, kMinDelta)) {}

double PacedClock::SteadyNow() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

double PacedClock::NextFrameDelta() {
  const double now = now_();
  if (!started_) {
    started_ = true;
    last_ = now;
    return std::min(kNominalDelta, maxDelta_);
  }
  // Never zero or negative (a clock read twice in the same tick, or stepping back): components
  // divide by the delta.
  const double delta = std::clamp(now - last_, kMinDelta, maxDelta_);
  last_ = now;
  return delta;
}

}  // namespace engine
