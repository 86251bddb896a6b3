#pragma once
// Where the touches of each frame come from: a script in tests, a mouse-like pointer in a window or
// under an autopilot. Sources report the phase of each touch; Input fills in the deltas.

#include <cstdint>
#include <vector>

#include "engine/input/Touch.h"

namespace engine {

class TouchSource {
 public:
  virtual ~TouchSource() = default;
  // Appends this frame's touches to `out` (given empty), in the platform's order: the finger that
  // went down first comes first. `frame` is the engine's frame count (the first frame is 1).
  virtual void Poll(uint64_t frame, std::vector<Touch>& out) = 0;
};

}  // namespace engine
