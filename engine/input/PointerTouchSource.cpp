#include "engine/input/PointerTouchSource.h"

namespace engine {

void PointerTouchSource::Queue(Transition t) {
  // Transitions alternate, so when the queue is full the newest one undoes the last queued one.
  if (queued_ == static_cast<int>(queue_.size())) {
    --queued_;
    return;
  }
  queue_[static_cast<size_t>(queued_++)] = t;
}

void PointerTouchSource::PointerDown(Vec2 pos) {
  pos_ = pos;
  if (down_) return;
  down_ = true;
  Queue({true, false, pos});
}

void PointerTouchSource::PointerUp() {
  if (!down_) return;
  down_ = false;
  Queue({false, false, pos_});
}

void PointerTouchSource::Cancel() {
  if (!down_) return;
  down_ = false;
  Queue({false, true, pos_});
}

void PointerTouchSource::SetPointer(bool down, Vec2 pos) {
  MoveTo(pos);
  if (down) {
    PointerDown(pos);
  } else {
    PointerUp();
  }
}

void PointerTouchSource::Poll(uint64_t frame, std::vector<Touch>& out) {
  if (driver_) driver_(frame, *this);
  Touch t;
  t.index = 0;
  if (queued_ > 0) {
    const Transition next = queue_[0];
    for (int i = 1; i < queued_; ++i) queue_[static_cast<size_t>(i - 1)] = queue_[static_cast<size_t>(i)];
    --queued_;
    if (next.down) {
      // With nothing else queued the pointer may have moved on since it went down.
      t.position = queued_ == 0 ? pos_ : next.pos;
      t.phase = TouchPhase::Began;
      reportedDown_ = true;
    } else {
      t.position = next.pos;
      t.phase = next.canceled ? TouchPhase::Canceled : TouchPhase::Ended;
      reportedDown_ = false;
    }
  } else if (reportedDown_) {
    t.position = pos_;
    t.phase = pos_ == reportedPos_ ? TouchPhase::Stationary : TouchPhase::Moved;
  } else {
    return;
  }
  reportedPos_ = t.position;
  out.push_back(t);
}

}  // namespace engine
