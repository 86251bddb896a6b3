#pragma once
// A mouse-like pointer (button and position) reported as touch 0, as a window's mouse or an
// autopilot drives it. Presses and releases between two polls are kept in order and reported one
// a frame, so a click shorter than a frame is still seen as Began, then Ended. Positions are screen
// pixels with the origin at the bottom left (a window flips its mouse's y before passing it on).

#include <array>
#include <cstdint>
#include <functional>

#include "engine/input/TouchSource.h"

namespace engine {

class PointerTouchSource final : public TouchSource {
 public:
  // Called at the start of every poll, before the pointer is read: an autopilot (or a replay)
  // moves and presses the pointer here.
  using Driver = std::function<void(uint64_t frame, PointerTouchSource& pointer)>;
  void SetDriver(Driver driver) { driver_ = std::move(driver); }

  void PointerDown(Vec2 pos);
  void MoveTo(Vec2 pos) { pos_ = pos; }
  void PointerUp();
  // The system takes the touch away (reported as Canceled).
  void Cancel();
  // The pointer's state as a whole: moves, then presses or releases if the button changed.
  void SetPointer(bool down, Vec2 pos);

  bool IsDown() const { return down_; }
  Vec2 Position() const { return pos_; }

  void Poll(uint64_t frame, std::vector<Touch>& out) override;

 private:
  struct Transition {
    bool down;
    bool canceled;
    Vec2 pos;
  };
  void Queue(Transition t);

  Driver driver_;
  bool down_ = false;  // as last set
  Vec2 pos_;
  bool reportedDown_ = false;  // as last reported
  Vec2 reportedPos_;
  std::array<Transition, 8> queue_{};
  int queued_ = 0;
};

}  // namespace engine
