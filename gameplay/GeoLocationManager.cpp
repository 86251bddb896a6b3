#include "gameplay/GeoLocationManager.h"

#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::gameplay {

namespace {

const engine::RegisterRecord<MapInfo> kMapInfoType{"MapInfo", [](auto& t) {
  t.Field("levelRange", &MapInfo::levelRange, "The levels the map covers, one-based and inclusive (first, last)");
  t.Field("mapIcon", &MapInfo::mapIcon, "The map's icon");
  t.Field("mapName", &MapInfo::mapName, "The map's name");
  t.Field("mapContainer", &MapInfo::mapContainer, "The root of the map's scenery, shown while it is the level's map");
  t.Field("backgroundMusic", &MapInfo::backgroundMusic, "The map's music");
  t.Field("activeObjects", &MapInfo::activeObjects, "Objects shown with the map and hidden with it");
  t.Field("spriteContainerForDecyle", &MapInfo::spriteContainerForDecyle, "The pictures the map's decals use");
}};

const engine::RegisterComponent<GeoLocationManager> kGeoLocationManagerType{"GeoLocationManager", [](auto& t) {
  t.Field("mapInfo", &GeoLocationManager::mapInfo, "The map locations, in level order");
  t.Method("ActiveObjectForMap", &GeoLocationManager::ActiveObjectForMap);
  t.Method("DeactiveObjectForMap", &GeoLocationManager::DeactiveObjectForMap);
  t.Method("ActiveObjectForMapForCurrentLevel", &GeoLocationManager::ActiveObjectForMapForCurrentLevel);
  t.Method("DeactiveObjectForMapForCurrentLevel", &GeoLocationManager::DeactiveObjectForMapForCurrentLevel);
  t.Method("ActivateMap", &GeoLocationManager::ActivateMap);
  t.Method("DeactivateMap", &GeoLocationManager::DeactivateMap);
}};

const std::vector<engine::Ref<engine::Sprite>> kNoSprites;

}  // namespace

bool GeoLocationManager::IsValidMapIndex(int t_MapIndex) const {
  if (t_MapIndex >= 0 && t_MapIndex < static_cast<int>(mapInfo.size())) return true;
  engine::Log::Error("Invalid MapIndex");
  return false;
}

int GeoLocationManager::GetMapIndexBasedOnLevel(int t_CurrentLevel) const {
  const int maps = static_cast<int>(mapInfo.size());
  // Widened: the last int level has no one-based int.
  const long long level = static_cast<long long>(t_CurrentLevel) + 1;
  for (int i = 0; i < maps; ++i) {
    const engine::Vec2Int range = mapInfo[static_cast<size_t>(i)].levelRange;
    if (range.x <= level && level <= range.y) return i;
  }
  return maps - 1;
}

const MapInfo* GeoLocationManager::MapOfLevel(int t_CurrentLevel) const {
  const int i = GetMapIndexBasedOnLevel(t_CurrentLevel);
  return i >= 0 ? &mapInfo[static_cast<size_t>(i)] : nullptr;
}

engine::Vec2Int GeoLocationManager::GetLevelRange(int t_MapIndex) const {
  return IsValidMapIndex(t_MapIndex) ? mapInfo[static_cast<size_t>(t_MapIndex)].levelRange : engine::Vec2Int{};
}

engine::Sprite* GeoLocationManager::GetMapIcon(int t_MapIndex) const {
  return IsValidMapIndex(t_MapIndex) ? mapInfo[static_cast<size_t>(t_MapIndex)].mapIcon.Get() : nullptr;
}

std::string GeoLocationManager::GetMapName(int t_MapIndex) const {
  return IsValidMapIndex(t_MapIndex) ? mapInfo[static_cast<size_t>(t_MapIndex)].mapName : std::string();
}

engine::SoundClip* GeoLocationManager::GetBackgroundMusic(int t_MapIndex) const {
  return IsValidMapIndex(t_MapIndex) ? mapInfo[static_cast<size_t>(t_MapIndex)].backgroundMusic.Get() : nullptr;
}

const std::vector<engine::Ref<engine::Sprite>>& GeoLocationManager::GetSpriteContainerForDecyle(int t_MapIndex) const {
  return IsValidMapIndex(t_MapIndex) ? mapInfo[static_cast<size_t>(t_MapIndex)].spriteContainerForDecyle : kNoSprites;
}

engine::Vec2Int GeoLocationManager::GetLevelRangeForCurrentLevel(int t_CurrentLevel) const {
  const MapInfo* map = MapOfLevel(t_CurrentLevel);
  return map ? map->levelRange : engine::Vec2Int{};
}

engine::Sprite* GeoLocationManager::GetMapIconForCurrentLevel(int t_CurrentLevel) const {
  const MapInfo* map = MapOfLevel(t_CurrentLevel);
  return map ? map->mapIcon.Get() : nullptr;
}

std::string GeoLocationManager::GetMapNameForCurrentLevel(int t_CurrentLevel) const {
  const MapInfo* map = MapOfLevel(t_CurrentLevel);
  return map ? map->mapName : std::string();
}

engine::SoundClip* GeoLocationManager::GetBackgroundMusicForCurrentLevel(int t_CurrentLevel) const {
  const MapInfo* map = MapOfLevel(t_CurrentLevel);
  return map ? map->backgroundMusic.Get() : nullptr;
}

const std::vector<engine::Ref<engine::Sprite>>& GeoLocationManager::GetSpriteContainerForDecyleOfCurrentLevel(
    int t_CurrentLevel) const {
  const MapInfo* map = MapOfLevel(t_CurrentLevel);
  return map ? map->spriteContainerForDecyle : kNoSprites;
}

void GeoLocationManager::SetObjectsActive(int t_MapIndex, bool active) {
  for (const engine::Ref<engine::SceneObject>& o : mapInfo[static_cast<size_t>(t_MapIndex)].activeObjects) {
    if (engine::SceneObject* object = o.Get()) object->SetActive(active);
  }
}

void GeoLocationManager::ActiveObjectForMap(int t_MapIndex) {
  if (IsValidMapIndex(t_MapIndex)) SetObjectsActive(t_MapIndex, true);
}

void GeoLocationManager::DeactiveObjectForMap(int t_MapIndex) {
  if (IsValidMapIndex(t_MapIndex)) SetObjectsActive(t_MapIndex, false);
}

void GeoLocationManager::ActiveObjectForMapForCurrentLevel(int t_CurrentLevel) {
  const int i = GetMapIndexBasedOnLevel(t_CurrentLevel);
  if (i >= 0) SetObjectsActive(i, true);
}

void GeoLocationManager::DeactiveObjectForMapForCurrentLevel(int t_CurrentLevel) {
  const int i = GetMapIndexBasedOnLevel(t_CurrentLevel);
  if (i >= 0) SetObjectsActive(i, false);
}

void GeoLocationManager::HideIfShown(int t_MapIndex) {
  engine::SceneObject* container = mapInfo[static_cast<size_t>(t_MapIndex)].mapContainer.Get();
  if (!container || !container->ActiveInHierarchy()) return;
  container->SetActive(false);
  SetObjectsActive(t_MapIndex, false);
}

void GeoLocationManager::ActivateMap(int t_CurrentLevel) {
  const int i = GetMapIndexBasedOnLevel(t_CurrentLevel);
  if (i < 0) return;
  for (int m = 0; m < i; ++m) HideIfShown(m);
  const int last = static_cast<int>(mapInfo.size()) - 1;
  if (i == 0 && last > 0) HideIfShown(last);
  engine::SceneObject* container = mapInfo[static_cast<size_t>(i)].mapContainer.Get();
  if (container && !container->ActiveInHierarchy()) {
    container->SetActive(true);
    SetObjectsActive(i, true);
  }
}

void GeoLocationManager::DeactivateMap(int) {}

}  // namespace com::orvane::gameplay
