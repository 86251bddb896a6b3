#pragma once
// The game's level numbers in the settings store: the scene level ("Game_Level_Pref", 1 or 2 in
// play) and the running level count since install ("Game_Level_Pref_TEMP", for analytics). One
// instance lives for the whole run.

#include <string>
#include <string_view>

#include "engine/object/Component.h"
#include "engine/object/Handle.h"

class LevelManager final : public engine::ComponentOf<LevelManager> {
 public:
  // The kept instance, or null before one exists.
  static LevelManager* Instance() { return instance.Get(); }

  static constexpr const char* kSceneLevelKey = "Game_Level_Pref";
  static constexpr const char* kLevelCountKey = "Game_Level_Pref_TEMP";
  // No player gets near this many levels; a stored number beyond it is damage, not progress, and
  // keeping within it lets every sum and product on a level stay inside an int.
  static constexpr int kLevelLimit = 1'000'000;

  // A stored level as the game reads it, for everyone who reads one: 0 (or no key) is the first
  // level, anything else within +-kLevelLimit (negatives included) is taken as it is, and a number
  // beyond that is logged and read as the first level.
  static int ReadStoredLevel(std::string_view key);

  int GetCurrentLevel();
  int GetCurrentLevelTEMP();
  std::string GetCurrentLevelWithLevelText();
  std::string GetCurrentLevelWithLevelTextTEMP();
  void IncreaseGameLevel();
  void IncreaseGameLevelTEMP();
  void DecreaseGameLevel();
  void SetGameLevelAfterGameOver();
  int GetNextLevel() const;
  void ResetLevel();
  int GetLevelCompletionScore() const;

  void OnCreate() override;
  void OnFirstFrame() override;

 private:
  static inline engine::Ref<LevelManager> instance;

  int currentLevel = 0;
  std::string GAME_LEVEL_PREFERENCE_KEY = kSceneLevelKey;
  int currentLevelTEMP = 0;
  std::string GAME_LEVEL_PREFERENCE_KEY_TEMP = kLevelCountKey;
};
