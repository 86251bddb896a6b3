#include "engine/window/WindowTouchSource.h"

#include <algorithm>

namespace engine {

Vec2 WindowPixels::FromWindow(float x, float y) const {
  const float sx = static_cast<float>(drawableWidth) / static_cast<float>(std::max(windowWidth, 1));
  const float sy = static_cast<float>(drawableHeight) / static_cast<float>(std::max(windowHeight, 1));
  return {x * sx, static_cast<float>(drawableHeight) - y * sy};
}

Vec2 WindowPixels::FromNormalized(float nx, float ny) const {
  return {nx * static_cast<float>(drawableWidth), (1.0f - ny) * static_cast<float>(drawableHeight)};
}

Vec2 WindowPixels::ToWindow(Vec2 screen) const {
  const float sx = static_cast<float>(std::max(windowWidth, 1)) / static_cast<float>(std::max(drawableWidth, 1));
  const float sy = static_cast<float>(std::max(windowHeight, 1)) / static_cast<float>(std::max(drawableHeight, 1));
  return {screen.x * sx, (static_cast<float>(drawableHeight) - screen.y) * sy};
}

WindowTouchSource::Finger* WindowTouchSource::Find(int64_t fingerId) {
  for (Finger& f : fingers_) {
    if (f.held && f.deviceId == fingerId) return &f;
  }
  return nullptr;
}

void WindowTouchSource::FingerDown(int64_t fingerId, Vec2 position) {
  if (Finger* f = Find(fingerId)) {
    f->source.MoveTo(position);
    return;
  }
  // A slot whose last finger has lifted and been reported is free again.
  for (Finger& f : fingers_) {
    if (f.held || f.pending) continue;
    f.deviceId = fingerId;
    f.held = true;
    f.pending = true;
    f.downSequence = nextSequence_++;
    f.source.PointerDown(position);
    return;
  }
}

void WindowTouchSource::FingerMove(int64_t fingerId, Vec2 position) {
  if (Finger* f = Find(fingerId)) f->source.MoveTo(position);
}

void WindowTouchSource::FingerUp(int64_t fingerId) {
  if (Finger* f = Find(fingerId)) {
    f->held = false;
    f->source.PointerUp();
  }
}

void WindowTouchSource::CancelAll() {
  mouse_.Cancel();
  for (Finger& f : fingers_) {
    if (!f.held) continue;
    f.held = false;
    f.source.Cancel();
  }
}

void WindowTouchSource::Poll(uint64_t frame, std::vector<Touch>& out) {
  mouse_.Poll(frame, out);
  // Fingers in the order they went down (the platform's order), after the mouse.
  int n = 0;
  for (int i = 0; i < kMaxFingers; ++i) {
    if (fingers_[static_cast<size_t>(i)].pending) order_[static_cast<size_t>(n++)] = i;
  }
  std::sort(order_.begin(), order_.begin() + n, [this](int a, int b) {
    return fingers_[static_cast<size_t>(a)].downSequence < fingers_[static_cast<size_t>(b)].downSequence;
  });
  for (int k = 0; k < n; ++k) {
    const int slot = order_[static_cast<size_t>(k)];
    Finger& f = fingers_[static_cast<size_t>(slot)];
    scratch_.clear();
    f.source.Poll(frame, scratch_);
    for (Touch t : scratch_) {
      t.index = 1 + slot;
      out.push_back(t);
    }
    // Lifted and its end reported: the slot (and its touch id) may serve the next finger. A slot
    // holds one down and one up, so after the end nothing is left queued.
    if (!f.held && (scratch_.empty() || scratch_.back().IsUp())) f.pending = false;
  }
}

}  // namespace engine
