/*
 * Checks a level tracker that keeps a zero-based level in the key-value store and looks up that
 * level's settings in a separate container. The tracker allows five levels while the container
 * describes three, so a level can be valid for one and unknown to the other. Tests write the store
 * directly, call the tracker and read the store again. The last test checks that two classes with
 * the same short name are registered apart.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <typeindex>

#include "GameplayTestSupport.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/LevelManager.h"
#include "gameplay/LevelInfoContainer.h"
#include "gameplay/LevelManager.h"

namespace com::orvane::gameplay {
namespace {

struct CatalogueFixture : test::GameplayEngine {
  LevelInfoContainer container;
  LevelManager& levels = Make<LevelManager>("levels", [this](LevelManager& m) {
    m.maxLevel = 5;
    m.levelInfoContainer = &container;
  });
  // The entries are filled in after the manager was made. That works because the manager was given
  // the container's address and looks entries up when asked.
  CatalogueFixture() { container.levelInfos = {{1, 20.0f}, {2, 30.0f}, {3, 45.5f}}; }
  // The fallback of -99 lies outside the levels 0 to 4, so a missing key cannot pass for a level.
  int Stored() { return store.GetInt("PP_LEVEL_TRACKER", -99); }
};

TEST(LevelCatalogue, StepsWrapAroundWithoutModularArithmetic) {
  struct Row {
    int stored;
    bool increase;
    int by;
    // Passing either end lands on the opposite end, however far the step goes. 3 + 4 gives 0 where
    // a modulo would give 2, and 1 - 3 gives 4 where it would give 3.
    int expected;
  };
  // maxLevel 5: indices 0 to 4.
  const Row rows[] = {
      {0, true, 1, 1},   {3, true, 1, 4},  {4, true, 1, 0},  {3, true, 4, 0},  // not 2
      {1, true, 2, 3},   {2, true, 0, 2},  {0, true, 9, 0},  {1, false, 1, 0},
      {1, false, 3, 4},  // maxLevel - 1 whatever the undershoot
      {0, false, 1, 4},  {4, false, 4, 0}, {2, false, 100, 4},
      // Hostile stored levels: no overflow, the same landing rules.
      {INT_MAX, true, 1, 0}, {INT_MAX, true, INT_MAX, 0}, {INT_MIN, false, 1, 4}, {INT_MIN, false, INT_MAX, 4},
  };
  CatalogueFixture f;
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.stored << (r.increase ? " + " : " - ") << r.by);
    // Each row writes its own starting level, so one fixture can serve the whole table.
    f.store.SetInt("PP_LEVEL_TRACKER", r.stored);
    if (r.increase) {
      f.levels.IncreaseLevel(r.by);
    } else {
      f.levels.DecreaseLevel(r.by);
    }
    EXPECT_EQ(f.Stored(), r.expected);
  }
  f.store.SetInt("PP_LEVEL_TRACKER", 3);
  f.levels.IncreaseLevel();
  EXPECT_EQ(f.Stored(), 4);
  f.levels.DecreaseLevel();
  EXPECT_EQ(f.Stored(), 3);
}

TEST(LevelCatalogue, AFreshInstallIsAtLevelZeroAndEveryReadIsFresh) {
  CatalogueFixture f;
  EXPECT_EQ(f.levels.GetCurrentLevel(), 0);
  EXPECT_FLOAT_EQ(f.levels.GetLevelProgression(), 0.0f);
  f.store.SetInt("PP_LEVEL_TRACKER", 2);  // written behind its back
  EXPECT_EQ(f.levels.GetCurrentLevel(), 2);
  // Progress is the level over maxLevel: 2 / 5 = 0.4.
  EXPECT_FLOAT_EQ(f.levels.GetLevelProgression(), 0.4f);
  // Level 2 is the third entry, because levels count from zero: 3 guns and 45.5 for the round.
  EXPECT_EQ(f.levels.GetNumberOfColorGunForCurrentLevel(), 3);
  EXPECT_FLOAT_EQ(f.levels.GetDurationOfEachRoundForCurrentLevel(), 45.5f);
  f.levels.ResetLevel();
  EXPECT_EQ(f.Stored(), 0);
  EXPECT_TRUE(f.levels.IsValidLevel(4));
  EXPECT_FALSE(f.levels.IsValidLevel(5));
  EXPECT_FALSE(f.levels.IsValidLevel(-1));
  EXPECT_TRUE(f.log.Lines().empty());  // the tracker's own check logs nothing
}

TEST(LevelCatalogue, LevelsWithoutAnEntryAreLoggedAndReadAsMinusOne) {
  CatalogueFixture f;
  for (int level : {3, -1, INT_MAX}) {
    // Cleared for each level, so that the message found below belongs to this one. 3 is the first
    // index past the three entries.
    f.log.Clear();
    EXPECT_EQ(f.container.GetNumberOfColorGun(level), -1);
    EXPECT_TRUE(f.log.Contains(engine::LogLevel::Error, "Invalid Level Index : " + std::to_string(level)));
    EXPECT_FLOAT_EQ(f.container.GetDurationOfEachRound(level), -1.0f);
  }
  // A stored level the catalogue has no entry for, though the tracker allows it.
  f.store.SetInt("PP_LEVEL_TRACKER", 4);
  f.log.Clear();
  EXPECT_EQ(f.levels.GetNumberOfColorGunForCurrentLevel(), -1);
  EXPECT_TRUE(f.log.Contains(engine::LogLevel::Error, "Invalid Level Index : 4"));
  // No catalogue at all: logged, -1, nothing dereferenced.
  f.levels.levelInfoContainer.Reset();
  f.log.Clear();
  EXPECT_EQ(f.levels.GetNumberOfColorGunForCurrentLevel(), -1);
  EXPECT_FLOAT_EQ(f.levels.GetDurationOfEachRoundForCurrentLevel(), -1.0f);
  EXPECT_TRUE(f.log.Contains(engine::LogLevel::Error, "No LevelInfoContainer : levels"));
}

TEST(LevelCatalogue, RegistersApartFromTheGamesLevelManager) {
  const engine::TypeInfo* framework = engine::TypeRegistry::Instance().Find("com.orvane.gameplay.LevelManager");
  const engine::TypeInfo* game = engine::TypeRegistry::Instance().Find("LevelManager");
  ASSERT_NE(framework, nullptr);
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(framework->type, std::type_index(typeid(com::orvane::gameplay::LevelManager)));
  // The leading colons are needed: inside this namespace the bare name means the framework's
  // class, and the test would compare the wrong type.
  EXPECT_EQ(game->type, std::type_index(typeid(::LevelManager)));
  EXPECT_NE(framework->FindField("maxLevel"), nullptr);
  EXPECT_NE(engine::TypeRegistry::Instance().Find("LevelInfoContainer"), nullptr);
}

}  // namespace
}  // namespace com::orvane::gameplay
