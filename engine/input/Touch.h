#pragma once
// One finger on the screen in one frame.

#include "engine/math/Vec2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int index = 0;  // the finger's id, stable from Began to Ended
  TouchPhase phase = TouchPhase::Began;
  Vec2 position;       // screen pixels, origin bottom-left, x right, y up
  Vec2 deltaPosition;  // movement since the finger's previous frame; zero on Began

  // The finger is on the screen this frame (began, moved or resting).
  bool IsDown() const { return phase == TouchPhase::Began || phase == TouchPhase::Moved || phase == TouchPhase::Stationary; }
  // The finger left the screen this frame (lifted or taken away by the system).
  bool IsUp() const { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
};

}  // namespace engine
