#pragma once
// Plays a level through the engine's input as a player would: taps start, pushes the joystick to
// the right while the first-run tutorial is up, drags the view until the crosshair rests on an
// enemy that can be fought, holds the finger to punch, and taps collect. It reads the scene as a
// player reads the screen (where the buttons are, where the enemies stand) and only ever moves one
// finger.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/Handle.h"

#include "engine/input/PointerTouchSource.h"
#include "engine/math/Vec2.h"

namespace engine {
class Engine;
class UIButton;
}  // namespace engine

class NPCMoveTowards;

namespace app {

class Autopilot {
 public:
  // The enemy lists have room for a level's roster, so looking it up in play allocates nothing.
  explicit Autopilot(engine::Engine& engine) : engine_(engine) {
    enemies_.reserve(kRosterRoom);
    found_.reserve(kRosterRoom);
  }

  // Drives the pointer for this frame; install with PointerTouchSource::SetDriver.
  void Drive(uint64_t frame, engine::PointerTouchSource& pointer);
  // A new scene started: forget what was done in the last one.
  void SceneChanged();

 private:
  enum class Task { None, TapStart, PushJoystick, Fight, TapCollect };
  static constexpr size_t kRosterRoom = 64;

  bool TapButton(engine::UIButton* button, engine::PointerTouchSource& pointer);
  bool PushJoystick(engine::PointerTouchSource& pointer);
  bool Fight(engine::PointerTouchSource& pointer);
  void Release(engine::PointerTouchSource& pointer);

  engine::Engine& engine_;
  Task task_ = Task::None;
  bool startTapped_ = false;
  bool collectTapped_ = false;
  int tapFrames_ = 0;
  int restFrames_ = 0;
  std::vector<engine::Ref<NPCMoveTowards>> enemies_;
  std::vector<NPCMoveTowards*> found_;  // scratch of the roster lookup
  bool enemiesKnown_ = false;
};

}  // namespace app
