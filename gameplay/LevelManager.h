#pragma once
// The framework's level tracker: the zero-based current level in the settings store, stepped
// forward and back within `maxLevel` levels with wrap-around, and the current level's values from
// the level catalogue. Every operation reads the stored level afresh. Components that use it hold a
// reference to it; it keeps no class-wide instance.

#include <cstdint>
#include <string>

#include "engine/curve/Curve.h"
#include "engine/math/Vec2.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "gameplay/LevelInfoContainer.h"

namespace com::orvane::gameplay {

class LevelManager final : public engine::ComponentOf<LevelManager> {
 public:
  // Editor values. The ranges and curves are for designers producing the catalogue; nothing here
  // reads them while running.
  engine::Ref<LevelInfoContainer> levelInfoContainer;
  int maxLevel = 1;  // 1 to 1000
  engine::Vec2Int numberOfColorGun;
  engine::Curve curveForNumberOfColorGun;
  engine::Vec2Int durationOfEachRound;
  engine::Curve curveForDurationOfEachRound;
  std::string PP_LEVEL_TRACKER = "PP_LEVEL_TRACKER";

  bool IsValidLevel(int t_Level) const { return t_Level >= 0 && t_Level < maxLevel; }
  int GetCurrentLevel() const;
  // An increase that reaches or passes `maxLevel` lands on 0, whatever the overshoot.
  void IncreaseLevel(int t_IncrementValue = 1);
  // A decrease below 0 lands on `maxLevel` - 1, whatever the undershoot.
  void DecreaseLevel(int t_DecrementValue = 1);
  float GetLevelProgression() const;
  void ResetLevel();

  // -1 (logged) for a level the catalogue has no entry for, or without a catalogue.
  int GetNumberOfColorGunForCurrentLevel() const;
  float GetDurationOfEachRoundForCurrentLevel() const;

 private:
  void StoreLevel(int64_t level);
  bool HasContainer() const;
};

}  // namespace com::orvane::gameplay
