#pragma once
// The window's clock: each frame's real delta is the wall-clock time since the previous frame,
// clamped so that a stall (a breakpoint, a dragged window, a slow scene load) does not hand the
// physics and the routines one huge step. The first frame, and the first after Restart (the end of
// a pause), get a nominal delta instead of the time that went by without frames.

#include <functional>

#include "engine/core/Time.h"

namespace engine {

class PacedClock final : public Clock {
 public:
  // Seconds on a monotonic clock; tests pass their own.
  using TimeSource = std::function<double()>;

  static constexpr double kDefaultMaxDelta = 0.1;
  static constexpr double kNominalDelta = 1.0 / 60.0;
  static constexpr double kMinDelta = 1e-4;

  explicit PacedClock(double maxDelta = kDefaultMaxDelta, TimeSource now = {});

  double NextFrameDelta() override;
  // The next delta is nominal again (frames were held back on purpose).
  void Restart() { started_ = false; }

  double MaxDelta() const { return maxDelta_; }
  // Seconds on the steady clock since an arbitrary start.
  static double SteadyNow();

 private:
  TimeSource now_;
  double maxDelta_;
  double last_ = 0.0;
  bool started_ = false;
};

}  // namespace engine
