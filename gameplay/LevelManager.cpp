/*
 * Steps a level number kept in the settings store and fetches that level's values from the
 * catalogue. IncreaseLevel and DecreaseLevel read the stored number, compute the next one in 64
 * bits and write it through StoreLevel; no copy is held in the component, so a change to the
 * stored value shows at the next call. The value getters check for a catalogue through
 * HasContainer before using it.
 */
#include "gameplay/LevelManager.h"

#include <cstdint>
#include <limits>

#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::gameplay {

namespace {

// Named apart from the game's own level manager, which keeps "LevelManager".
const engine::RegisterComponent<LevelManager> kLevelManagerType{"com.orvane.gameplay.LevelManager", [](auto& t) {
  t.Field("levelInfoContainer", &LevelManager::levelInfoContainer,
      "The level catalogue the current level's values come from");
  t.Field("maxLevel", &LevelManager::maxLevel,
      "Number of levels (1 to 1000); stepping past the last wraps to the first");
  t.Field("numberOfColorGun", &LevelManager::numberOfColorGun,
      "Range for designers producing the catalogue; not read while running");
  t.Field("curveForNumberOfColorGun", &LevelManager::curveForNumberOfColorGun,
      "Curve for designers producing the catalogue; not read while running");
  t.Field("durationOfEachRound", &LevelManager::durationOfEachRound,
      "Range for designers producing the catalogue; not read while running");
  t.Field("curveForDurationOfEachRound", &LevelManager::curveForDurationOfEachRound,
      "Curve for designers producing the catalogue; not read while running");
  t.Field("PP_LEVEL_TRACKER", &LevelManager::PP_LEVEL_TRACKER, "The settings key the current level is stored under");
  t.Method("IncreaseLevel", &LevelManager::IncreaseLevel);
  t.Method("DecreaseLevel", &LevelManager::DecreaseLevel);
  t.Method("ResetLevel", &LevelManager::ResetLevel);
}};

}  // namespace

// A key that was never stored reads as level 0, the first.
int LevelManager::GetCurrentLevel() const { return engine::CurrentSettings().GetInt(PP_LEVEL_TRACKER, 0); }

void LevelManager::StoreLevel(int64_t level) {
  constexpr int64_t lo = std::numeric_limits<int>::min();
  constexpr int64_t hi = std::numeric_limits<int>::max();
  // A step may be negative and carry the 64-bit result past int's range; holding it at the nearest
  // limit keeps the cast from changing the value.
  engine::CurrentSettings().SetInt(PP_LEVEL_TRACKER, static_cast<int>(level < lo ? lo : level > hi ? hi : level));
}

void LevelManager::IncreaseLevel(int t_IncrementValue) {
  // Summed wide: a hostile stored level near the int limit wraps to 0 instead of overflowing.
  const int64_t next = int64_t{GetCurrentLevel()} + t_IncrementValue;
  StoreLevel(next < maxLevel ? next : 0);
}

void LevelManager::DecreaseLevel(int t_DecrementValue) {
  const int64_t next = int64_t{GetCurrentLevel()} - t_DecrementValue;
  // With 5 levels, one step back from 0 gives -1 and lands on 4. The subtraction is done in 64
  // bits for the same reason as the sum above.
  StoreLevel(next >= 0 ? next : int64_t{maxLevel} - 1);
}

float LevelManager::GetLevelProgression() const {
  // The level is zero-based, so the last of 5 levels gives 4 / 5 = 0.8, not 1. Both sides are cast
  // because integer division would drop the fraction.
  return static_cast<float>(GetCurrentLevel()) / static_cast<float>(maxLevel);
}

void LevelManager::ResetLevel() { engine::CurrentSettings().SetInt(PP_LEVEL_TRACKER, 0); }

bool LevelManager::HasContainer() const {
  if (levelInfoContainer) return true;
  engine::Log::Error("No LevelInfoContainer : " + Object().Name());
  return false;
}

int LevelManager::GetNumberOfColorGunForCurrentLevel() const {
  // -1 has two sources: no catalogue, logged by HasContainer, or no entry for the level, logged by
  // the catalogue.
  return HasContainer() ? levelInfoContainer->GetNumberOfColorGun(GetCurrentLevel()) : -1;
}

float LevelManager::GetDurationOfEachRoundForCurrentLevel() const {
  return HasContainer() ? levelInfoContainer->GetDurationOfEachRound(GetCurrentLevel()) : -1.0f;
}

}  // namespace com::orvane::gameplay
