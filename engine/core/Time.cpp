/*
 * Checks the time scale and the fixed step before storing them; a refused value leaves the earlier
 * one in force.
 */
#include "engine/core/Time.h"

#include <cmath>
#include <string>

#include "engine/log/Log.h"

namespace engine {

void Time::SetTimeScale(float s) {
  if (!std::isfinite(s)) {
    Log::Error("Time scale refused: " + std::to_string(s) + " is not a finite number");
    return;
  }
  timeScale_ = s < 0.0f ? 0.0f : s;
}

void Time::SetFixedDelta(float h) {
  if (!std::isfinite(h)) {
    Log::Error("Fixed time step refused: " + std::to_string(h) + " is not a finite number");
    return;
  }
  // A step of 0 becomes 1e-5.
  fixedDelta_ = h > 1e-5f ? h : 1e-5f;
}

}  // namespace engine
