#pragma once
// The touches of a desktop window: the mouse is the first finger (touch 0, through a
// PointerTouchSource, so a click shorter than a frame is still a Began and then an Ended), and the
// fingers of a touch screen, where the device has one, are touches 1 and up. Each finger keeps its
// touch id from down to up; ids are reused once a finger has lifted, as on a phone. Positions are
// engine screen pixels (origin bottom-left); WindowPixels converts from the window's.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/input/PointerTouchSource.h"
#include "engine/input/TouchSource.h"
#include "engine/math/Vec2.h"

namespace engine {

// From window coordinates (points, origin top-left, y down) to the engine's screen pixels (the
// drawable's pixels, origin bottom-left, y up).
struct WindowPixels {
  int windowWidth = 1;
  int windowHeight = 1;
  int drawableWidth = 1;
  int drawableHeight = 1;

  Vec2 FromWindow(float x, float y) const;
  // A touch screen's position as fractions of the window (0..1, origin top-left).
  Vec2 FromNormalized(float nx, float ny) const;
  // Engine pixels back to window points (tests drive the mouse with these).
  Vec2 ToWindow(Vec2 screen) const;
};

class WindowTouchSource final : public TouchSource {
 public:
  static constexpr int kMaxFingers = 10;

  PointerTouchSource& Mouse() { return mouse_; }

  // A touch-screen finger by the device's id. A finger beyond kMaxFingers is ignored.
  void FingerDown(int64_t fingerId, Vec2 position);
  void FingerMove(int64_t fingerId, Vec2 position);
  void FingerUp(int64_t fingerId);
  // The window lost focus: every finger and the mouse are taken away (Canceled).
  void CancelAll();

  void Poll(uint64_t frame, std::vector<Touch>& out) override;

 private:
  struct Finger {
    PointerTouchSource source;
    int64_t deviceId = 0;
    uint64_t downSequence = 0;
    bool held = false;     // down on the device
    bool pending = false;  // has something left to report
  };
  Finger* Find(int64_t fingerId);

  PointerTouchSource mouse_;
  std::array<Finger, kMaxFingers> fingers_{};
  std::array<int, kMaxFingers> order_{};
  uint64_t nextSequence_ = 1;
  std::vector<Touch> scratch_;
};

}  // namespace engine
