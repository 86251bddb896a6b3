#pragma once
// The game's level numbers in the settings store: the scene level ("Game_Level_Pref", 1 or 2 in
// play) and the running level count since install ("Game_Level_Pref_TEMP", for analytics). One
// instance lives for the whole run.

#include <string>

#include "engine/object/Component.h"
#include "engine/object/Handle.h"

class LevelManager final : public engine::ComponentOf<LevelManager> {
 public:
  // The kept instance, or null before one exists.
  static LevelManager* Instance() { return instance.Get(); }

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
  std::string GAME_LEVEL_PREFERENCE_KEY = "Game_Level_Pref";
  int currentLevelTEMP = 0;
  std::string GAME_LEVEL_PREFERENCE_KEY_TEMP = "Game_Level_Pref_TEMP";
};
