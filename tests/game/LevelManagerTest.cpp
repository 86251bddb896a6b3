/*
 * Checks the two stored level numbers, how the manager caches them, and which instance survives a
 * scene change. The manager reads the store when it is created; changes after that start from the
 * cached numbers and are written back. Tests therefore fill the store before or after creating it,
 * depending on which side they examine.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "game/LevelManager.h"

namespace {

constexpr const char* kLevelKey = "Game_Level_Pref";
constexpr const char* kCountKey = "Game_Level_Pref_TEMP";

struct LevelRun {
  engine::Engine engine;
  engine::SettingsStore& settings = engine::Application::Install(engine).Settings();

  LevelManager& CreateManager(const char* name = "levels") {
    return engine.CreateObject(name).AddComponent<LevelManager>();
  }
};

TEST(LevelManager, StoredValuesReadAsLevels) {
  struct Case {
    std::optional<int> stored;
    int level;
    const char* text;
  };
  // A stored 0 reads as level 1, just like a missing key, but negative values pass through
  // unchanged: -4 gives next level -3 and score -52.
  for (const Case c : {Case{std::nullopt, 1, "Level 1"}, Case{0, 1, "Level 1"}, Case{2, 2, "Level 2"},
                       Case{-4, -4, "Level -4"}}) {
    LevelRun run;
    if (c.stored) {
      run.settings.SetInt(kLevelKey, *c.stored);
      run.settings.SetInt(kCountKey, *c.stored);
    }
    LevelManager& levels = run.CreateManager();
    EXPECT_EQ(levels.GetCurrentLevel(), c.level);
    EXPECT_EQ(levels.GetCurrentLevelTEMP(), c.level);
    EXPECT_EQ(levels.GetCurrentLevelWithLevelText(), c.text);
    EXPECT_EQ(levels.GetCurrentLevelWithLevelTextTEMP(), c.text);
    EXPECT_EQ(levels.GetNextLevel(), c.level + 1);
    EXPECT_EQ(levels.GetLevelCompletionScore(), c.level * 13);
  }
}

TEST(LevelManager, ChangesWriteTheCachedValueWithoutReReading) {
  LevelRun run;
  LevelManager& levels = run.CreateManager();  // caches 1 and 1
  run.settings.SetInt(kLevelKey, 7);
  run.settings.SetInt(kCountKey, 7);

  // Works from the cached 1, so 2 is written over the 7; re-reading the store would have given 8.
  levels.IncreaseGameLevel();
  levels.IncreaseGameLevelTEMP();
  EXPECT_EQ(run.settings.GetInt(kLevelKey), 2);
  EXPECT_EQ(run.settings.GetInt(kCountKey), 2);

  levels.DecreaseGameLevel();
  levels.DecreaseGameLevel();
  EXPECT_EQ(run.settings.GetInt(kLevelKey), 0);
  // Zero is no floor: from 0, this call and the next together leave -1 stored.
  levels.DecreaseGameLevel();
  levels.SetGameLevelAfterGameOver();
  EXPECT_EQ(run.settings.GetInt(kLevelKey), -1);

  levels.ResetLevel();
  EXPECT_FALSE(run.settings.HasKey(kLevelKey));
  // Reset leaves the cached level at 0, not 1, so the next level is 1. The running count keeps its
  // key.
  EXPECT_EQ(levels.GetNextLevel(), 1);
  EXPECT_TRUE(run.settings.HasKey(kCountKey));
}

TEST(LevelManager, FirstInstanceSurvivesAndALaterCopyRemovesItself) {
  LevelRun run;
  run.settings.SetInt(kLevelKey, 2);
  run.engine.Scenes().Register("Level1", [](engine::Engine& e) { e.CreateObject("levels").AddComponent<LevelManager>(); });
  run.engine.Scenes().LoadNow(run.engine, "Level1", engine::SceneLoadMode::Replace);
  run.engine.RunFrame();  // first frame: the kept instance marks its object to survive
  LevelManager* kept = LevelManager::Instance();
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->GetNextLevel(), 3);

  // The copy in the next scene must neither take the slot nor refresh the cache from the store.
  run.settings.SetInt(kLevelKey, 9);
  // The load is not immediate, so frames must run before the new scene's copy exists and has
  // removed itself.
  run.engine.Scenes().LoadScene("Level1");
  run.engine.RunFrames(2);
  EXPECT_EQ(LevelManager::Instance(), kept);
  // The store now holds 9, so a refreshed cache would answer 10 here.
  EXPECT_EQ(kept->GetNextLevel(), 3);
  std::vector<LevelManager*> all;
  run.engine.FindComponents(all);
  EXPECT_EQ(all.size(), 1u);
}

}  // namespace
