#pragma once
// The clocks of a recorded run and of its replay. A window run's frames take whatever time they
// really took; for a replay to repeat it, each frame's delta is written down (RecordingClock
// remembers the delta it passed on) and handed out again frame by frame (ReplayClock).

#include <cstdint>
#include <memory>

#include "engine/core/Time.h"

namespace engine {

class ReplayTouchSource;

// Passes another clock's deltas through and remembers the last one, exactly as the engine got it.
class RecordingClock final : public Clock {
 public:
  explicit RecordingClock(std::unique_ptr<Clock> inner) : inner_(std::move(inner)) {}

  double NextFrameDelta() override {
    last_ = inner_->NextFrameDelta();
    return last_;
  }
  double LastDelta() const { return last_; }
  Clock& Inner() { return *inner_; }

 private:
  std::unique_ptr<Clock> inner_;
  double last_ = 0.0;
};

// The recorded delta of each frame, counting frames from the first (1); frames the recording does
// not list were 1/60 s. The replay must outlive the clock.
class ReplayClock final : public Clock {
 public:
  explicit ReplayClock(const ReplayTouchSource& replay) : replay_(replay) {}
  double NextFrameDelta() override;

 private:
  const ReplayTouchSource& replay_;
  uint64_t frame_ = 0;
};

}  // namespace engine
