#pragma once
// Per-level values of the level catalogue, one entry per level, indexed by level. A level without
// an entry reads as -1 and is logged.

#include <vector>

#include "engine/reflect/DataAsset.h"
#include "gameplay/LevelInfo.h"

namespace com::orvane::gameplay {

class LevelInfoContainer : public engine::DataAsset {
 public:
  std::vector<LevelInfo> levelInfos;

  // Logs "Invalid Level Index : " and the level when there is no entry.
  bool IsValidLevel(int t_Level) const;
  int GetNumberOfColorGun(int t_Level) const;
  float GetDurationOfEachRound(int t_Level) const;
};

}  // namespace com::orvane::gameplay
