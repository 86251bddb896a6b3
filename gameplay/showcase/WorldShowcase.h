#pragma once
// The world showcase: a character walked on the nav mesh by the floating joystick, or (the other
// mode) an object that follows the finger along its waypoints and two more stepped by drags; and
// map scenery, icon and music switched by the stored level. A swipe tutorial waits for the first
// drag; a Talk button plays a dialogue line by line as speech bubbles over the walked character and
// the one it meets, and an emoji button puts emoji bubbles over the latter. Buttons switch the mode
// and the level; labels show what each part is doing.

#include <string>
#include <vector>

#include "engine/audio/SoundSource.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/object/NodeRef.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UILabel.h"
#include "gameplay/CharacterExpressionController.h"
#include "gameplay/DialougePack.h"
#include "gameplay/GeoLocationManager.h"
#include "gameplay/LerpTouchController.h"
#include "gameplay/LerpWaypointController.h"
#include "gameplay/LevelManager.h"
#include "gameplay/PlayerControllerOnNavMesh.h"
#include "gameplay/TutorialManager.h"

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
  engine::Ref<TutorialManager> tutorials;
  engine::Ref<CharacterExpressionController> expressions;
  engine::Ref<DialougePack> dialogues;
  engine::NodeRef npc;
  std::vector<engine::Ref<engine::Sprite>> emojis;
  engine::Ref<engine::UILabel> talkText;
  float bubbleDuration = 4.0f;
  engine::Vec3 bubbleDisplacement{0.0f, 2.5f, 0.0f};

  void UseJoystick();
  void UseWaypoints();
  void ToggleMode();
  void NextLevel();
  void PreviousLevel();
  void Talk();
  void NpcEmoji();
  bool IsJoystickMode() const { return joystickMode_; }
  // The next dialogue line Talk plays (0-based).
  int LineIndex() const { return line_; }

  void OnFirstFrame() override;
  void OnLateUpdate() override;

 private:
  void ShowMap();
  std::string WalkState() const;
  std::string MapState() const;
  std::string TalkState() const;
  engine::SceneNode* Walker() const;

  bool joystickMode_ = true;
  int line_ = 0;
  bool lastSpeakerWasPlayer_ = false;
  int npcEmoji_ = 0;
};

}  // namespace com::orvane::gameplay
