#pragma once
// One map location: the levels it covers (one-based, inclusive), its icon, name and music, the
// root of its scenery, the objects shown with it and the pictures its decals use.

#include <string>
#include <vector>

#include "engine/audio/SoundClip.h"
#include "engine/math/Vec2.h"
#include "engine/object/Handle.h"
#include "engine/object/SceneObject.h"
#include "engine/render/Sprite.h"

namespace com::orvane::gameplay {

struct MapInfo {
  engine::Vec2Int levelRange;
  engine::Ref<engine::Sprite> mapIcon;
  std::string mapName;
  engine::Ref<engine::SceneObject> mapContainer;
  engine::Ref<engine::SoundClip> backgroundMusic;
  std::vector<engine::Ref<engine::SceneObject>> activeObjects;
  std::vector<engine::Ref<engine::Sprite>> spriteContainerForDecyle;
};

}  // namespace com::orvane::gameplay
