/*
 * Registers the level records and their container with the type registry, and looks up one level's
 * values by index. Both getters go through IsValidLevel first, so an index outside the list is
 * logged and answered with -1 rather than read.
 */
#include "gameplay/LevelInfoContainer.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::gameplay {

namespace {

const engine::RegisterRecord<LevelInfo> kLevelInfoType{"LevelInfo", [](auto& t) {
  t.Field("numberOfColorGun", &LevelInfo::numberOfColorGun, "The level's number of colour guns");
  t.Field("durationOfEachRound", &LevelInfo::durationOfEachRound, "Seconds each round of the level lasts");
}};

const engine::RegisterAsset<LevelInfoContainer> kLevelInfoContainerType{
    "LevelInfoContainer", [](auto& t) {
      t.Field("levelInfos", &LevelInfoContainer::levelInfos, "One entry per level, by level index from 0");
    }};

}  // namespace

bool LevelInfoContainer::IsValidLevel(int t_Level) const {
  // The size is cast to int so that the comparison stays signed. With 3 entries, levels 0 to 2
  // pass, and an empty list passes none.
  if (t_Level >= 0 && t_Level < static_cast<int>(levelInfos.size())) return true;
  engine::Log::Error("Invalid Level Index : " + std::to_string(t_Level));
  return false;
}

int LevelInfoContainer::GetNumberOfColorGun(int t_Level) const {
  return IsValidLevel(t_Level) ? levelInfos[t_Level].numberOfColorGun : -1;
}

float LevelInfoContainer::GetDurationOfEachRound(int t_Level) const {
  return IsValidLevel(t_Level) ? levelInfos[t_Level].durationOfEachRound : -1.0f;
}

}  // namespace com::orvane::gameplay
