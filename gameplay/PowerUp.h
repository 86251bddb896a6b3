#pragma once
// One timed power-up: what designers set, and the state of its current activation.

#include <string>

#include "engine/callback/Callback.h"

namespace com::orvane::gameplay {

struct PowerUp {
  // Editor values.
  std::string skillName;               // for designers only
  bool isStackable = false;            // a new activation while running adds a whole duration
  float durationOfPowerUp = 5.0f;      // seconds, 0 to 20
  float warningBeforeEndTime = 0.1f;   // share of the duration, 0 to 0.5

  bool IsPreWarningEventTriggered = false;
  float preEndTimeForPowerUp = 0.0f;     // seconds left when the pre-warning fires
  float remainingTimeForPowerUp = 0.0f;  // 0 or less: inactive
  engine::Callback<> OnPowerUpEnd;
  engine::Callback<> OnPreWarningForEndOfPowerUp;
};

}  // namespace com::orvane::gameplay
