#pragma once
// Helpers shared by the coin and point pop-ups' flights.

#include <algorithm>

namespace com::orvane::gameplay::earning_flight {

// Seconds between two steps of a pop-up routine.
inline constexpr float kCycle = 0.0167f;
// The arrival radius is this share of the movement speed.
inline constexpr float kArrivalShare = 0.025f;

// How far along a leg of `length` a pop-up `remaining` from its end is, in 0..1. A leg of no
// length is already complete (a share of it would divide by zero).
inline float LegShare(float remaining, float length) {
  if (!(length > 0.0f)) return 1.0f;
  return std::clamp(1.0f - remaining / length, 0.0f, 1.0f);
}

}  // namespace com::orvane::gameplay::earning_flight
