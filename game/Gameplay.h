#pragma once
// The per-scene run flow of a level: start (touch look on, level start reported, enemies released a
// frame later, first-run tutorial), cool-down, direction change, level complete and the next scene.

#include <string>

#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/object/SceneObject.h"
#include "engine/routine/FrameRoutine.h"

namespace engine {
class OnScreenJoystick;
}

class Gameplay final : public engine::ComponentOf<Gameplay> {
 public:
  // The running scene's instance: taken when empty or when its holder went with its scene.
  static inline engine::Ref<Gameplay> Instance;

  engine::Ref<engine::SceneObject> joystickObject;
  bool isGameRunning = false;
  engine::Ref<engine::SceneObject> tutObject;  // may be empty: no tutorial logic then
  bool isTutGoing = false;
  int isShowTutorial = 0;
  engine::Ref<engine::OnScreenJoystick> variableJoystick;

  void StartGame();
  void ChangeDirection();
  void LevelComplete();
  void CoolDownHit();
  void GotoNextLevel();

  void OnCreate() override;
  void OnUpdate() override;

 private:
  engine::FrameRoutine StartGameRoutine();
  engine::FrameRoutine CoolDownRoutine();
  engine::FrameRoutine ChangeDirectionRoutine();

  std::string IS_SHOW_TUT = "is_show_tutorial";
};
