/*
 * Moves two level counters between memory and the settings store. Each getter rereads its key and
 * overwrites the cached number, while the increase, decrease, next-level and score calls start
 * from the cache without reading. OnCreate fills both caches for the kept instance, so those calls
 * have a number to work from even if no getter has run since.
 */
#include "game/LevelManager.h"

#include "engine/app/Application.h"
#include "engine/object/SceneObject.h"
#include "engine/object/SingleInstance.h"
#include "engine/reflect/TypeRegistry.h"

namespace {

// A stored 0 (or no key) is the first level; anything else, negatives included, is taken as it is.
int ReadLevel(const std::string& key) {
  const int stored = engine::CurrentSettings().GetInt(key, 0);
  return stored == 0 ? 1 : stored;
}

}  // namespace

void LevelManager::OnCreate() {
  // A later copy removes itself and leaves the kept instance's cache alone.
  if (!engine::single_instance::FirstWinsOthersDestroyed(instance, *this)) return;
  GetCurrentLevel();
  GetCurrentLevelTEMP();
}

void LevelManager::OnFirstFrame() {
  // Tests identity again because OnCreate may have turned this copy away; only the kept instance
  // outlives its scene.
  if (instance.Get() == this) Object().SurviveSceneLoads();
}

int LevelManager::GetCurrentLevel() {
  currentLevel = ReadLevel(GAME_LEVEL_PREFERENCE_KEY);
  return currentLevel;
}

int LevelManager::GetCurrentLevelTEMP() {
  currentLevelTEMP = ReadLevel(GAME_LEVEL_PREFERENCE_KEY_TEMP);
  return currentLevelTEMP;
}

std::string LevelManager::GetCurrentLevelWithLevelText() { return "Level " + std::to_string(GetCurrentLevel()); }

std::string LevelManager::GetCurrentLevelWithLevelTextTEMP() {
  return "Level " + std::to_string(GetCurrentLevelTEMP());
}

void LevelManager::IncreaseGameLevel() {
  ++currentLevel;
  engine::CurrentSettings().SetInt(GAME_LEVEL_PREFERENCE_KEY, currentLevel);
}

void LevelManager::IncreaseGameLevelTEMP() {
  ++currentLevelTEMP;
  engine::CurrentSettings().SetInt(GAME_LEVEL_PREFERENCE_KEY_TEMP, currentLevelTEMP);
}

// From level 1 this stores 0, which the next read turns back into 1.
void LevelManager::DecreaseGameLevel() {
  --currentLevel;
  engine::CurrentSettings().SetInt(GAME_LEVEL_PREFERENCE_KEY, currentLevel);
}

// Writes the cached number without rereading it, so the store takes whatever the last getter or
// step left in memory.
void LevelManager::SetGameLevelAfterGameOver() {
  engine::CurrentSettings().SetInt(GAME_LEVEL_PREFERENCE_KEY, currentLevel);
}

int LevelManager::GetNextLevel() const { return currentLevel + 1; }

// Leaves 0 in the cache, not 1: an increase straight after the reset gives level 1, and so does a
// fresh read of the deleted key.
void LevelManager::ResetLevel() {
  currentLevel = 0;
  engine::CurrentSettings().DeleteKey(GAME_LEVEL_PREFERENCE_KEY);
}

// Uses the cached level; level 3 gives 39.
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
