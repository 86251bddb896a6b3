/*
 * Runs the showcase by wiring the scene parts set in the editor to button calls and labels. The
 * first frame enables touch input, enters joystick mode and applies the map of the current level;
 * after that the buttons change mode, level, dialogue line or emoji. Each late update turns the
 * character and rebuilds the label texts from the live state of the parts, so no button method has
 * to touch a label. Each reference is tested before use, so a scene that lacks some parts still
 * runs the others.
 */
#include "gameplay/showcase/WorldShowcase.h"

#include <cstdio>

#include "engine/object/SceneNode.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/LookAt.h"
#include "gameplay_service/GlobalTouchController.h"

namespace com::orvane::gameplay {

namespace {

// The constant exists for its constructor, which registers the type during static initialisation.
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
  t.Field("tutorials", &WorldShowcase::tutorials, "The swipe tutorial shown at the start");
  t.Field("expressions", &WorldShowcase::expressions, "The bubble controller the lines and emojis go through");
  t.Field("dialogues", &WorldShowcase::dialogues, "The dialogue pack Talk plays line by line");
  t.Field("npc", &WorldShowcase::npc, "The character the walked one talks with; its lines and emojis float over it");
  t.Field("emojis", &WorldShowcase::emojis, "The emojis the emoji button shows, in turn");
  t.Field("talkText", &WorldShowcase::talkText, "Label showing the tutorial's state and the bubbles up");
  t.Field("bubbleDuration", &WorldShowcase::bubbleDuration, "Seconds a bubble stays up");
  t.Field("bubbleDisplacement", &WorldShowcase::bubbleDisplacement,
      "Where a bubble floats, from its character's position (world units)");
  t.Method("UseJoystick", &WorldShowcase::UseJoystick);
  t.Method("UseWaypoints", &WorldShowcase::UseWaypoints);
  t.Method("ToggleMode", &WorldShowcase::ToggleMode);
  t.Method("NextLevel", &WorldShowcase::NextLevel);
  t.Method("PreviousLevel", &WorldShowcase::PreviousLevel);
  t.Method("Talk", &WorldShowcase::Talk);
  t.Method("NpcEmoji", &WorldShowcase::NpcEmoji);
}};

// The label update runs every frame, so SetText is called only when the text differs from what the
// label already holds. An unset label is skipped.
void Show(const engine::Ref<engine::UILabel>& label, const std::string& text) {
  if (label && label->text != text) label->SetText(text);
}

// One decimal, with negatives shown as zero: 2.34 gives "2.3 s" and -0.04 gives "0.0 s" rather
// than "-0.0 s". snprintf cuts off whatever would not fit the buffer.
std::string Seconds(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.1f s", value < 0.0f ? 0.0 : static_cast<double>(value));
  return buffer;
}

std::string Fixed(float value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(value));
  return buffer;
}

}  // namespace

// UseJoystick is called although joystickMode_ already starts true, because the flag alone does
// not switch the controllers on or off.
void WorldShowcase::OnFirstFrame() {
  if (auto* touch = service::GlobalTouchController::Instance.Get()) touch->EnableTouchController();
  UseJoystick();
  ShowMap();
}

// Both waypoint parts are switched off before the walker is switched on, so the two modes never
// respond to the finger together. UseWaypoints mirrors this order.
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

// The tracker moves first, since ShowMap reads the level back from it instead of taking one as an
// argument.
void WorldShowcase::NextLevel() {
  if (levels) levels->IncreaseLevel();
  ShowMap();
}

void WorldShowcase::PreviousLevel() {
  if (levels) levels->DecreaseLevel();
  ShowMap();
}

// Needs both the map manager and the level tracker; without either, scenery, icon and music stay
// as they are.
void WorldShowcase::ShowMap() {
  if (!maps || !levels) return;
  const int level = levels->GetCurrentLevel();
  maps->ActivateMap(level);
  if (mapIcon) mapIcon->sprite = maps->GetMapIconForCurrentLevel(level);
  engine::SoundSource* source = music.Get();
  engine::SoundClip* clip = maps->GetBackgroundMusicForCurrentLevel(level);
  // Music restarts only when the clip changes, so stepping between two levels that share a clip
  // lets it play on.
  if (source && source->Clip() != clip) {
    source->SetClip(clip);
    source->Play();
  }
}

// The node of the walker's nav agent, or null when the player or its agent is unset. Talk passes
// the result on as the bubble's owner.
engine::SceneNode* WorldShowcase::Walker() const {
  engine::NavAgent* agent = player ? player->playerNavMeshReference.Get() : nullptr;
  return agent ? &agent->Node() : nullptr;
}

// Plays one line per call, always from script 0 of the pack, and does nothing when that script is
// empty.
void WorldShowcase::Talk() {
  if (!dialogues || !expressions) return;
  const DialougePack& pack = *dialogues;
  const int lines = pack.GetNumberOfDialougeScript(0);
  if (lines == 0) return;
  // The wrap is checked before the line is read, so the index is in range even if the pack has
  // become shorter. With 3 lines, the calls play 0, 1, 2 and then 0 again.
  if (line_ >= lines) line_ = 0;
  const DialougeTag tag = pack.GetDialougeTag(0, line_);
  // A line for either speaker goes to the one who did not speak last.
  const bool byPlayer = tag == DialougeTag::Player || (tag == DialougeTag::Random && !lastSpeakerWasPlayer_);
  // Stored for fixed lines too, so a Random line alternates with whoever really spoke before it.
  // Tags Player, Random, Random give walker, npc, walker; a Random line at the very start goes to
  // the walker, as the flag begins false.
  lastSpeakerWasPlayer_ = byPlayer;
  expressions->ShowExpression(bubbleDuration, bubbleDisplacement, byPlayer ? Walker() : npc.Get(),
                              pack.GetDialougeExpression(0, line_), pack.GetDialougeSpeech(0, line_),
                              pack.GetDialougeSpeechColor(0, line_));
  ++line_;
}

void WorldShowcase::NpcEmoji() {
  if (!expressions || emojis.empty()) return;
  // The modulo on reading keeps the index valid if the list was shortened since the last call; an
  // empty list has already returned, so it never divides by zero.
  engine::Sprite* sprite = emojis[static_cast<std::size_t>(npcEmoji_) % emojis.size()].Get();
  npcEmoji_ = (npcEmoji_ + 1) % static_cast<int>(emojis.size());
  expressions->ShowEmoji(bubbleDuration, bubbleDisplacement, npc.Get(), sprite);
}

void WorldShowcase::OnLateUpdate() {
  // The character faces where it walks.
  if (player) {
    if (engine::NavAgent* agent = player->playerNavMeshReference.Get()) {
      engine::Vec3 v = agent->Velocity();
      // Height is dropped so that the character turns only sideways and does not tilt on a slope.
      v.y = 0.0f;
      // The limit is on the squared length, so it means a speed of 0.1. Below it the character
      // keeps its last facing, since a velocity near zero has no useful direction.
      if (v.SqrMagnitude() > 0.01f) engine::LookAt(agent->Node(), agent->Node().Position() + v);
    }
  }
  Show(modeText, joystickMode_ ? "Joystick: put a finger down anywhere and drag to walk"
                               : "Waypoints: drag left and right; the ball follows your finger");
  Show(walkText, WalkState());
  Show(mapText, MapState());
  Show(talkText, TalkState());
}

// An active touch wins over the enabled state, so "idle" means enabled with no finger steering.
// Without a nav agent the position reads as zeros.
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
  // The level counts from 0 inside and is shown from 1, so level 4 reads "Level 5". The range is
  // printed just as the map manager gives it.
  return "Level " + std::to_string(level + 1) + ": " + maps->GetMapNameForCurrentLevel(level) + " (levels " +
         std::to_string(range.x) + "-" + std::to_string(range.y) + ")  music " + (clip ? clip->Name() : "none");
}

std::string WorldShowcase::TalkState() const {
  std::string text;
  if (tutorials) {
    const TutorialManager& tm = *tutorials;
    // The list is tested first so that tutorial 0 is asked about only when it exists. Completion
    // takes precedence over tracing in the label.
    const bool done = !tm.tutorial.empty() && tm.IsTutorialCompleted(0);
    text = std::string("Swipe tutorial: ") + (done ? "done" : tm.IsTracingUserInput() ? "now" : "soon");
  }
  if (!expressions) return text;
  text += "   Bubbles:";
  if (expressions->ActiveExpressions().empty()) text += " none";
  for (const ActiveExpression& e : expressions->ActiveExpressions()) {
    const engine::SceneNode* who = e.customerTransformReference.Get();
    // A bubble can be listed while its character no longer resolves; it then shows as "?" with its
    // remaining time.
    text += " " + (who ? who->Object().Name() : std::string("?")) + " " + Seconds(e.duration);
  }
  return text;
}

}  // namespace com::orvane::gameplay
