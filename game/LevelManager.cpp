/*
 * Keeps two level numbers in the settings store, each with a cached copy. The getters re-read the
 * store and refresh the cache, while the step methods and the calculations work from the cache, so
 * their result depends on the last read or change. Stored reads and steps both stay within
 * kLevelLimit.
 */
#include "game/LevelManager.h"

#include <algorithm>

#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/object/SceneObject.h"
#include "engine/object/SingleInstance.h"
#include "engine/reflect/TypeRegistry.h"

namespace {

// Holds at the limit: a step up from 1,000,000 stays there.
int Step(int level, int by) {
  return std::clamp(level + by, -LevelManager::kLevelLimit, LevelManager::kLevelLimit);
}

}  // namespace

int LevelManager::ReadStoredLevel(std::string_view key) {
  // Read by its view: a level start reads this and should not build a string for it.
  const int stored = engine::CurrentSettings().GetInt(key, 0);
  if (stored < -kLevelLimit || stored > kLevelLimit) {
    engine::Log::Warning("LevelManager: stored " + std::string(key) + " " + std::to_string(stored) +
                         " is out of range, read as level 1");
    return 1;
  }
  return stored == 0 ? 1 : stored;
}

void LevelManager::OnCreate() {
  // A later copy removes itself and leaves the kept instance's cache alone.
  if (!engine::single_instance::FirstWinsOthersDestroyed(instance, *this)) return;
  // Fills the caches before a step uses them. On a fresh install this gives 1, so the first
  // increase stores 2; from the initial 0 it would store 1.
  GetCurrentLevel();
  GetCurrentLevelTEMP();
}

void LevelManager::OnFirstFrame() {
  if (instance.Get() == this) Object().SurviveSceneLoads();
}

int LevelManager::GetCurrentLevel() {
  currentLevel = ReadStoredLevel(GAME_LEVEL_PREFERENCE_KEY);
  return currentLevel;
}

int LevelManager::GetCurrentLevelTEMP() {
  currentLevelTEMP = ReadStoredLevel(GAME_LEVEL_PREFERENCE_KEY_TEMP);
  return currentLevelTEMP;
}

std::string LevelManager::GetCurrentLevelWithLevelText() { return "Level " + std::to_string(GetCurrentLevel()); }

std::string LevelManager::GetCurrentLevelWithLevelTextTEMP() {
  return "Level " + std::to_string(GetCurrentLevelTEMP());
}

void LevelManager::IncreaseGameLevel() {
  currentLevel = Step(currentLevel, 1);
  engine::CurrentSettings().SetInt(GAME_LEVEL_PREFERENCE_KEY, currentLevel);
}

void LevelManager::IncreaseGameLevelTEMP() {
  currentLevelTEMP = Step(currentLevelTEMP, 1);
  engine::CurrentSettings().SetInt(GAME_LEVEL_PREFERENCE_KEY_TEMP, currentLevelTEMP);
}

// From 1 this stores 0, which the next read gives as 1. A second decrease with no read in between
// stores -1, which reads back as it is.
void LevelManager::DecreaseGameLevel() {
  currentLevel = Step(currentLevel, -1);
  engine::CurrentSettings().SetInt(GAME_LEVEL_PREFERENCE_KEY, currentLevel);
}

// Stores the cached level as it stands, with no step up or down.
void LevelManager::SetGameLevelAfterGameOver() {
  engine::CurrentSettings().SetInt(GAME_LEVEL_PREFERENCE_KEY, currentLevel);
}

int LevelManager::GetNextLevel() const { return Step(currentLevel, 1); }

// The cache holds 0 until the next read makes it 1; in between, GetNextLevel gives 1 and the
// completion score is 0.
void LevelManager::ResetLevel() {
  currentLevel = 0;
  engine::CurrentSettings().DeleteKey(GAME_LEVEL_PREFERENCE_KEY);
}

// At the limit this is 13,000,000, well inside an int.
int LevelManager::GetLevelCompletionScore() const { return currentLevel * 13; }

namespace {

const engine::RegisterComponent<LevelManager> kLevelManagerType{"LevelManager", [](auto& t) {
  t.Method("IncreaseGameLevel", &LevelManager::IncreaseGameLevel);
  t.Method("IncreaseGameLevelTEMP", &LevelManager::IncreaseGameLevelTEMP);
  t.Method("DecreaseGameLevel", &LevelManager::DecreaseGameLevel);
  t.Method("SetGameLevelAfterGameOver", &LevelManager::SetGameLevelAfterGameOver);
  t.Method("ResetLevel", &LevelManager::ResetLevel);
}};

}  // namespace
