#pragma once
// Groups consecutive levels into map locations. Lookups by level take the zero-based level and
// answer from the first map, in order, whose one-based range holds it, or from the last map when
// none does (levels past every range stay on the last map). ActivateMap shows the level's map and
// hides the ones before it, and the last one when the levels have wrapped round to the first map.
// With no maps, every lookup answers none (a range of (0, 0)) and ActivateMap does nothing.

#include <string>
#include <vector>

#include "engine/audio/SoundClip.h"
#include "engine/math/Vec2.h"
#include "engine/object/Component.h"
#include "engine/render/Sprite.h"
#include "gameplay/MapInfo.h"

namespace com::orvane::gameplay {

class GeoLocationManager final : public engine::ComponentOf<GeoLocationManager> {
 public:
  // Editor values.
  std::vector<MapInfo> mapInfo;

  // Out of range: logs "Invalid MapIndex".
  bool IsValidMapIndex(int t_MapIndex) const;
  // -1 when there are no maps.
  int GetMapIndexBasedOnLevel(int t_CurrentLevel) const;

  engine::Vec2Int GetLevelRange(int t_MapIndex) const;
  engine::Sprite* GetMapIcon(int t_MapIndex) const;
  std::string GetMapName(int t_MapIndex) const;
  engine::SoundClip* GetBackgroundMusic(int t_MapIndex) const;
  // Empty for an invalid index.
  const std::vector<engine::Ref<engine::Sprite>>& GetSpriteContainerForDecyle(int t_MapIndex) const;

  engine::Vec2Int GetLevelRangeForCurrentLevel(int t_CurrentLevel) const;
  engine::Sprite* GetMapIconForCurrentLevel(int t_CurrentLevel) const;
  std::string GetMapNameForCurrentLevel(int t_CurrentLevel) const;
  engine::SoundClip* GetBackgroundMusicForCurrentLevel(int t_CurrentLevel) const;
  const std::vector<engine::Ref<engine::Sprite>>& GetSpriteContainerForDecyleOfCurrentLevel(int t_CurrentLevel) const;

  void ActiveObjectForMap(int t_MapIndex);
  void DeactiveObjectForMap(int t_MapIndex);
  void ActiveObjectForMapForCurrentLevel(int t_CurrentLevel);
  void DeactiveObjectForMapForCurrentLevel(int t_CurrentLevel);

  void ActivateMap(int t_CurrentLevel);
  // Changes nothing: a map is hidden by showing another.
  void DeactivateMap(int t_CurrentLevel);

 private:
  // The map of the level without the invalid-index log (none when there are no maps).
  const MapInfo* MapOfLevel(int t_CurrentLevel) const;
  void SetObjectsActive(int t_MapIndex, bool active);
  void HideIfShown(int t_MapIndex);
};

}  // namespace com::orvane::gameplay
