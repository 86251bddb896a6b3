#pragma once
// The values of one level of the level catalogue.

namespace com::orvane::gameplay {

struct LevelInfo {
  int numberOfColorGun = 0;
  float durationOfEachRound = 0.0f;  // seconds
};

}  // namespace com::orvane::gameplay
