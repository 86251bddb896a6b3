/*
 * Checks how LevelManager turns two stored numbers into levels, steps them and writes them back.
 * Most cases build a fresh LevelRun, put numbers under the two keys and then add the manager,
 * because it fills its cache from the store when it is created. After that the store shows what a
 * step wrote, while GetNextLevel shows what is cached. The last case runs real frames and scene
 * loads instead, to see which of two managers stays.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "game/LevelManager.h"

namespace {

constexpr const char* kLevelKey = "Game_Level_Pref";
constexpr const char* kCountKey = "Game_Level_Pref_TEMP";

struct LevelRun {
  engine::Engine engine;
  // Members initialise in declaration order, so the engine must stay above this line: the install
  // call needs it already built.
  engine::SettingsStore& settings = engine::Application::Install(engine).Settings();

  LevelManager& CreateManager(const char* name = "levels") {
    return engine.CreateObject(name).AddComponent<LevelManager>();
  }
};

TEST(LevelManager, StoredNumbersBeyondAnyPlayableLevelReadAsTheFirstAndNothingOverflows) {
  struct Case {
    int stored;
    int level;
  };
  // The limit itself is still a valid level, in both directions; one past it reads as 1.
  for (const Case c : {Case{INT_MAX, 1}, Case{INT_MIN, 1}, Case{LevelManager::kLevelLimit + 1, 1},
                       Case{LevelManager::kLevelLimit, LevelManager::kLevelLimit},
                       Case{-LevelManager::kLevelLimit, -LevelManager::kLevelLimit}}) {
    LevelRun run;
    run.settings.SetInt(kLevelKey, c.stored);
    run.settings.SetInt(kCountKey, c.stored);
    engine::LogCapture log;
    LevelManager& levels = run.CreateManager();
    EXPECT_EQ(levels.GetCurrentLevel(), c.level) << c.stored;
    EXPECT_EQ(levels.GetCurrentLevelTEMP(), c.level) << c.stored;
    // Creating the manager and asking both getters has by now reported a bad number four times
    // over the two keys. Level 1 can stand for "out of range" here because the valid cases read as
    // plus or minus kLevelLimit.
    EXPECT_EQ(log.Count("is out of range, read as level 1"), c.level == 1 ? 4 : 0) << c.stored;
    EXPECT_EQ(LevelManager::ReadStoredLevel(kLevelKey), c.level);
    // Collect and the other steps stay inside the range.
    levels.IncreaseGameLevel();
    levels.IncreaseGameLevelTEMP();
    EXPECT_LE(run.settings.GetInt(kLevelKey), LevelManager::kLevelLimit);
    EXPECT_LE(run.settings.GetInt(kCountKey), LevelManager::kLevelLimit);
    EXPECT_LE(levels.GetNextLevel(), LevelManager::kLevelLimit);
    // A product that wrapped at 32 bits would in general no longer divide by 13, since 2^32 is not
    // a multiple of 13.
    EXPECT_EQ(levels.GetLevelCompletionScore() % 13, 0);
    // From -kLevelLimit the increase gave one more, so the first decrease is back at the limit and
    // the second would pass it.
    levels.DecreaseGameLevel();
    levels.DecreaseGameLevel();
    EXPECT_GE(run.settings.GetInt(kLevelKey), -LevelManager::kLevelLimit);
  }
}

TEST(LevelManager, StoredValuesReadAsLevels) {
  struct Case {
    std::optional<int> stored;
    int level;
    const char* text;
  };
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
  // Written behind the manager's back: had the steps below read the store again, they would write
  // 8 instead of 2.
  run.settings.SetInt(kLevelKey, 7);
  run.settings.SetInt(kCountKey, 7);

  levels.IncreaseGameLevel();
  levels.IncreaseGameLevelTEMP();
  EXPECT_EQ(run.settings.GetInt(kLevelKey), 2);
  EXPECT_EQ(run.settings.GetInt(kCountKey), 2);

  levels.DecreaseGameLevel();
  levels.DecreaseGameLevel();
  // Stepping down passes through 0 and on to -1 in the store, although a stored 0 reads as level
  // 1.
  EXPECT_EQ(run.settings.GetInt(kLevelKey), 0);
  levels.DecreaseGameLevel();
  levels.SetGameLevelAfterGameOver();
  EXPECT_EQ(run.settings.GetInt(kLevelKey), -1);

  levels.ResetLevel();
  EXPECT_FALSE(run.settings.HasKey(kLevelKey));
  // After a reset the cached level is 0, so the next one is 1.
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
  run.engine.Scenes().LoadScene("Level1");
  run.engine.RunFrames(2);
  EXPECT_EQ(LevelManager::Instance(), kept);
  // 3 is the cached 2 plus 1; a refresh from the store would give 10.
  EXPECT_EQ(kept->GetNextLevel(), 3);
  std::vector<LevelManager*> all;
  run.engine.FindComponents(all);
  EXPECT_EQ(all.size(), 1u);
}

}  // namespace
