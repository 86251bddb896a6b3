#include "gameplay/showcase/WorldShowcase.h"

#include <cstdio>

#include "engine/object/SceneNode.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/LookAt.h"
#include "gameplay_service/GlobalTouchController.h"

namespace com::orvane::gameplay {

namespace {

const engine::RegisterComponent<WorldShowcase> kWorldShowcaseType{"WorldShowcase", [](auto& t) {
  t.Field("player", &WorldShowcase::player, "The character walked by the floating joystick");
  t.Field("follower", &WorldShowcase::follower, "The object that follows the finger along its waypoints");
  t.Field("drags", &WorldShowcase::drags, "The drag controller that steps two more objects along their paths");
  t.Field("maps", &WorldShowcase::maps, "The map locations switched by the stored level");
  t.Field("levels", &WorldShowcase::levels, "The level tracker the level buttons step");
  t.Field("music", &WorldShowcase::music, "The sound source that plays the map's music");
  t.Field("mapIcon", &WorldShowcase::mapIcon, "The image showing the map's icon");
  t.Field("modeText", &WorldShowcase::modeText, "Label naming the mode: joystick or waypoints");
  t.Field("walkText", &WorldShowcase::walkText, "Label showing what the walking or following part is doing");
  t.Field("mapText", &WorldShowcase::mapText, "Label showing the level and its map");
  t.Method("UseJoystick", &WorldShowcase::UseJoystick);
  t.Method("UseWaypoints", &WorldShowcase::UseWaypoints);
  t.Method("ToggleMode", &WorldShowcase::ToggleMode);
  t.Method("NextLevel", &WorldShowcase::NextLevel);
  t.Method("PreviousLevel", &WorldShowcase::PreviousLevel);
}};

void Show(const engine::Ref<engine::UILabel>& label, const std::string& text) {
  if (label && label->text != text) label->SetText(text);
}

std::string Fixed(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
  return buffer;
}

}  // namespace

void WorldShowcase::OnFirstFrame() {
  if (auto* touch = service::GlobalTouchController::Instance.Get()) touch->EnableTouchController();
  UseJoystick();
  ShowMap();
}

void WorldShowcase::UseJoystick() {
  if (follower) follower->DisableMovement();
  if (drags) drags->DisableLerpTouchController();
  if (player) player->EnableTouchController();
  joystickMode_ = true;
}

void WorldShowcase::UseWaypoints() {
  if (player) player->DisableTouchController();
  if (follower) follower->EnableMovement();
  if (drags) drags->EnableLerpTouchController();
  joystickMode_ = false;
}

void WorldShowcase::ToggleMode() {
  if (joystickMode_) {
    UseWaypoints();
  } else {
    UseJoystick();
  }
}

void WorldShowcase::NextLevel() {
  if (levels) levels->IncreaseLevel();
  ShowMap();
}

void WorldShowcase::PreviousLevel() {
  if (levels) levels->DecreaseLevel();
  ShowMap();
}

void WorldShowcase::ShowMap() {
  if (!maps || !levels) return;
  const int level = levels->GetCurrentLevel();
  maps->ActivateMap(level);
  if (mapIcon) mapIcon->sprite = maps->GetMapIconForCurrentLevel(level);
  engine::SoundSource* source = music.Get();
  engine::SoundClip* clip = maps->GetBackgroundMusicForCurrentLevel(level);
  if (source && source->Clip() != clip) {
    source->SetClip(clip);
    source->Play();
  }
}

void WorldShowcase::OnLateUpdate() {
  // The character faces where it walks.
  if (player) {
    if (engine::NavAgent* agent = player->playerNavMeshReference.Get()) {
      engine::Vec3 v = agent->Velocity();
      v.y = 0.0f;
      if (v.SqrMagnitude() > 0.01f) engine::LookAt(agent->Node(), agent->Node().Position() + v);
    }
  }
  Show(modeText, joystickMode_ ? "Joystick: put a finger down anywhere and drag to walk"
                               : "Waypoints: drag left and right; the ball follows your finger");
  Show(walkText, WalkState());
  Show(mapText, MapState());
}

std::string WorldShowcase::WalkState() const {
  std::string text;
  if (player) {
    const PlayerControllerOnNavMesh& p = *player;
    const engine::NavAgent* agent = p.playerNavMeshReference.Get();
    const engine::Vec3 at = agent ? agent->Node().Position() : engine::Vec3{};
    text = std::string(p.IsTouchActive() ? "steering" : (p.IsTouchControllerEnabled() ? "idle" : "off")) +
           "  speed " + Fixed(p.GetPlayerMovementSpeed()) + "  at (" + Fixed(at.x) + ", " + Fixed(at.z) + ")";
  }
  if (follower) text += "\npath " + Fixed(follower->GetCurrentValueOfLerp());
  if (drags) {
    text += "  drag x " + Fixed(drags->m_LerpValueOnHorizontal) + "  drag y " + Fixed(drags->m_LerpValueOnVertical);
  }
  return text;
}

std::string WorldShowcase::MapState() const {
  if (!maps || !levels) return "";
  const int level = levels->GetCurrentLevel();
  const engine::Vec2Int range = maps->GetLevelRangeForCurrentLevel(level);
  const engine::SoundClip* clip = maps->GetBackgroundMusicForCurrentLevel(level);
  return "Level " + std::to_string(level + 1) + ": " + maps->GetMapNameForCurrentLevel(level) + " (levels " +
         std::to_string(range.x) + "-" + std::to_string(range.y) + ")  music " + (clip ? clip->Name() : "none");
}

}  // namespace com::orvane::gameplay
