/*
 * Checks how a GeoLocationManager picks a map for a level and shows or hides its objects. The Maps
 * fixture builds three maps in a batch, and the tests then call the manager directly without
 * running frames. Levels passed in are zero-based, while the ranges stored in each map are
 * one-based and include both ends. Lookups by level first find a map index and then use the lookup
 * by index.
 */
#include "gameplay/GeoLocationManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GameplayTestSupport.h"
#include "engine/object/SceneObject.h"

namespace com::orvane::gameplay {
namespace {

// Three maps of levels 1-5, 6-10 and 11-15, each with a scenery container and one extra object.
struct Maps : test::GameplayEngine {
  std::vector<engine::SceneObject*> containers;
  std::vector<engine::SceneObject*> extras;
  std::unique_ptr<engine::SoundClip> music = engine::SoundClip::FromSamples("Forest", 8000, {0.0f});
  // Declared after the vectors and the music because its setup fills and reads them, and members
  // are initialised in order of declaration.
  GeoLocationManager& manager = Make<GeoLocationManager>("Maps", [this](GeoLocationManager& m) {
    const char* names[] = {"Forest", "Desert", "Harbour"};
    for (int i = 0; i < 3; ++i) {
      MapInfo info;
      // One-based and inclusive: i = 0 gives 1 to 5, i = 2 gives 11 to 15.
      info.levelRange = {i * 5 + 1, i * 5 + 5};
      info.mapName = names[i];
      containers.push_back(&engine.CreateObject(std::string(names[i]) + "Scenery"));
      extras.push_back(&engine.CreateObject(std::string(names[i]) + "Flag"));
      containers.back()->SetActive(false);
      extras.back()->SetActive(false);
      info.mapContainer = *containers.back();
      info.activeObjects = {*extras.back()};
      // Only the first map has music, so the others cover the null answer.
      if (i == 0) info.backgroundMusic = *music;
      m.mapInfo.push_back(std::move(info));
    }
  });
  // Also checks that each map's container and extra object agree, so a test that switches one by
  // hand must switch the other too.
  std::vector<bool> Shown() const {
    std::vector<bool> shown;
    for (size_t i = 0; i < containers.size(); ++i) {
      EXPECT_EQ(containers[i]->ActiveSelf(), extras[i]->ActiveSelf()) << "map " << i;
      shown.push_back(containers[i]->ActiveSelf());
    }
    return shown;
  }
};

TEST(GeoLocationManager, LevelToMapTable) {
  Maps m;
  m.manager.mapInfo.resize(2);  // levels 1-5 and 6-10
  struct Case {
    int level;  // zero-based
    int map;
  };
  // Level 4 is number 5 and still in map 0; level 5 is number 6 and in map 1. Numbers outside
  // every range, whether too high or below 1, fall to the last map.
  const Case cases[] = {{0, 0}, {4, 0}, {5, 1}, {9, 1}, {10, 1}, {20, 1}, {-1, 1}, {-5, 1}};
  for (const Case& c : cases) EXPECT_EQ(m.manager.GetMapIndexBasedOnLevel(c.level), c.map) << c.level;
  EXPECT_EQ(m.manager.GetMapNameForCurrentLevel(7), "Desert");
  EXPECT_EQ(m.manager.GetLevelRangeForCurrentLevel(20), (engine::Vec2Int{6, 10}));
  EXPECT_EQ(m.manager.GetBackgroundMusicForCurrentLevel(2), m.music.get());
  EXPECT_EQ(m.manager.GetBackgroundMusicForCurrentLevel(6), nullptr);

  // Overlapping ranges: the first map in order wins.
  m.manager.mapInfo[1].levelRange = {3, 10};
  // Level 3 is number 4, which lies in both 1-5 and 3-10, so map 0 wins. Level 5 is number 6 and
  // only fits map 1.
  EXPECT_EQ(m.manager.GetMapIndexBasedOnLevel(3), 0);
  EXPECT_EQ(m.manager.GetMapIndexBasedOnLevel(5), 1);
}

TEST(GeoLocationManager, InvalidIndexLogsAndAnswersNone) {
  Maps m;
  EXPECT_EQ(m.manager.GetMapName(7), "");
  EXPECT_EQ(m.log.Count("Invalid MapIndex"), 1);
  EXPECT_EQ(m.manager.GetLevelRange(-1), (engine::Vec2Int{0, 0}));
  EXPECT_EQ(m.manager.GetMapIcon(3), nullptr);
  EXPECT_EQ(m.manager.GetBackgroundMusic(3), nullptr);
  EXPECT_TRUE(m.manager.GetSpriteContainerForDecyle(3).empty());
  // One line from GetMapName and one from each of the four lookups since.
  EXPECT_EQ(m.log.Count("Invalid MapIndex"), 5);
  m.manager.ActiveObjectForMap(9);
  EXPECT_FALSE(m.extras[0]->ActiveSelf());
  EXPECT_TRUE(m.manager.IsValidMapIndex(2));
  m.manager.ActiveObjectForMap(2);
  EXPECT_TRUE(m.extras[2]->ActiveSelf());
  // Level 12 is number 13, in the range 11 to 15, so this reaches map 2.
  m.manager.DeactiveObjectForMapForCurrentLevel(12);
  EXPECT_FALSE(m.extras[2]->ActiveSelf());
}

TEST(GeoLocationManager, ActivateMapShowsTheLevelsMapAndHidesTheEarlierOnes) {
  Maps m;
  m.manager.ActivateMap(0);
  EXPECT_EQ(m.Shown(), (std::vector<bool>{true, false, false}));
  m.manager.ActivateMap(5);
  EXPECT_EQ(m.Shown(), (std::vector<bool>{false, true, false}));
  m.manager.ActivateMap(12);
  EXPECT_EQ(m.Shown(), (std::vector<bool>{false, false, true}));
  m.manager.ActivateMap(12);  // again: nothing changes
  EXPECT_EQ(m.Shown(), (std::vector<bool>{false, false, true}));
  m.manager.DeactivateMap(12);
  EXPECT_EQ(m.Shown(), (std::vector<bool>{false, false, true}));
  // Wrapped round to the first map: the last one is hidden.
  m.manager.ActivateMap(1);
  EXPECT_EQ(m.Shown(), (std::vector<bool>{true, false, false}));
  // Maps after the level's one (other than the last) are left as they are.
  m.containers[1]->SetActive(true);
  m.extras[1]->SetActive(true);
  m.manager.ActivateMap(0);
  EXPECT_EQ(m.Shown(), (std::vector<bool>{true, true, false}));
  // Neither the first map nor the last may lead to a lookup beyond the ends of the list.
  EXPECT_FALSE(m.log.Contains("Invalid MapIndex"));
}

// Having no maps is a valid state: the index is -1, and the lookups by level return empty answers
// without the log line that a bad index causes.
TEST(GeoLocationManager, WithNoMapsLookupsAnswerNoneAndActivateDoesNothing) {
  test::GameplayEngine e;
  GeoLocationManager& manager = e.Make<GeoLocationManager>("Maps");
  EXPECT_EQ(manager.GetMapIndexBasedOnLevel(3), -1);
  EXPECT_EQ(manager.GetLevelRangeForCurrentLevel(3), (engine::Vec2Int{0, 0}));
  EXPECT_EQ(manager.GetMapNameForCurrentLevel(3), "");
  EXPECT_EQ(manager.GetMapIconForCurrentLevel(3), nullptr);
  EXPECT_EQ(manager.GetBackgroundMusicForCurrentLevel(3), nullptr);
  EXPECT_TRUE(manager.GetSpriteContainerForDecyleOfCurrentLevel(3).empty());
  manager.ActivateMap(3);
  manager.ActiveObjectForMapForCurrentLevel(3);
  EXPECT_FALSE(e.log.Contains("Invalid MapIndex"));
}

}  // namespace
}  // namespace com::orvane::gameplay
