#pragma once
// The world showcase: a character walked on the nav mesh by the floating joystick, or (the other
// mode) an object that follows the finger along its waypoints and two more stepped by drags; and
// map scenery, icon and music switched by the stored level. Buttons switch the mode and the level;
// labels show what each part is doing.

#include <string>

#include "engine/audio/SoundSource.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UILabel.h"
#include "gameplay/GeoLocationManager.h"
#include "gameplay/LerpTouchController.h"
#include "gameplay/LerpWaypointController.h"
#include "gameplay/LevelManager.h"
#include "gameplay/PlayerControllerOnNavMesh.h"

namespace com::orvane::gameplay {

class WorldShowcase final : public engine::ComponentOf<WorldShowcase> {
 public:
  // Editor values.
  engine::Ref<PlayerControllerOnNavMesh> player;
  engine::Ref<LerpWaypointController> follower;
  engine::Ref<LerpTouchController> drags;
  engine::Ref<GeoLocationManager> maps;
  engine::Ref<LevelManager> levels;
  engine::Ref<engine::SoundSource> music;
  engine::Ref<engine::UIImage> mapIcon;
  engine::Ref<engine::UILabel> modeText;
  engine::Ref<engine::UILabel> walkText;
  engine::Ref<engine::UILabel> mapText;

  void UseJoystick();
  void UseWaypoints();
  void ToggleMode();
  void NextLevel();
  void PreviousLevel();
  bool IsJoystickMode() const { return joystickMode_; }

  void OnFirstFrame() override;
  void OnLateUpdate() override;

 private:
  void ShowMap();
  std::string WalkState() const;
  std::string MapState() const;

  bool joystickMode_ = true;
};

}  // namespace com::orvane::gameplay
