#pragma once
// One upgradable skill as designers author it. Its level is stored under its name; the stat and
// the upgrade cost grow with the level, both by percentage or both linearly.

#include <string>

namespace com::orvane::gameplay {

struct Skill {
  std::string skillName;
  int initialLevel = 0;
  int maximumLevel = 1;
  float stateBaseValue = 0.0f;
  float stateIncreaseFactor = 0.0f;
  bool stateIncreaseByPercentage = false;
  double baseCostValue = 0.0;
  float costIncreasedFactor = 0.0f;
};

}  // namespace com::orvane::gameplay
