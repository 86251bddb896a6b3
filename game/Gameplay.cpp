/*
 * Runs a level's flow by calling other components through their shared instances, each looked up
 * at the moment of use and skipped when absent. Start, cool-down and direction change are frame
 * routines, so their callers return before the later steps have run. The routines share
 * isGameRunning, raised after the start's wait and dropped during a cool-down. The settings store
 * carries the tutorial flag and the level numbers from one scene to the next.
 */
#include "game/Gameplay.h"

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/object/SingleInstance.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/OnScreenJoystick.h"
#include "game/InputSystemForPlayer.h"
#include "game/LevelManager.h"
#include "game/NPCBehaviour.h"
#include "game/PellKitManager.h"
#include "game/PlayerController.h"
#include "game/UIManager.h"

namespace {

// A reference that yields no object is skipped, so a scene may leave the joystick object unbound.
void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
  if (engine::SceneObject* o = object.Get()) o->SetActive(active);
}

// The analytics gateway lives from the first scene on; without it (a level opened on its own in
// development) the level still plays, and the log says what was not sent.
PellKitManager* Analytics(const char* what) {
  PellKitManager* analytics = PellKitManager::Instance.Get();
  if (!analytics) engine::Log::Warning(std::string("Gameplay: no PellKitManager, ") + what + " not reported");
  return analytics;
}

// The level count reported with each event comes from the kept LevelManager; without it the event
// is not sent either, and the log says so the same way.
LevelManager* Levels(const char* what) {
  LevelManager* levels = LevelManager::Instance();
  if (!levels) engine::Log::Warning(std::string("Gameplay: no LevelManager, ") + what + " not reported");
  return levels;
}

}  // namespace

void Gameplay::OnCreate() { engine::single_instance::FirstWinsForScene(Instance, *this); }

void Gameplay::StartGame() { StartRoutine(StartGameRoutine()); }

void Gameplay::ChangeDirection() { StartRoutine(ChangeDirectionRoutine()); }

void Gameplay::CoolDownHit() { StartRoutine(CoolDownRoutine()); }

engine::FrameRoutine Gameplay::StartGameRoutine() {
  // Touch look goes on before the wait below, so the view can already turn before the enemies are
  // released.
  if (InputSystemForPlayer* look = InputSystemForPlayer::Instance.Get()) look->ActivateTouch();
  // The count is needed before the report can be sent. If either manager is missing only the
  // report is dropped; the level start goes on.
  if (LevelManager* levels = Levels("level start")) {
    const int count = levels->GetCurrentLevelTEMP();
    if (PellKitManager* analytics = Analytics("level start")) analytics->LevelStarted(count);
  }
  // A missing key reads as 0, so a fresh install gets the tutorial.
  isShowTutorial = engine::CurrentSettings().GetInt(IS_SHOW_TUT, 0);
  SetActive(joystickObject, true);

  // What runs during the rest of this frame still sees the old isGameRunning; the flag, the
  // enemies and the tutorial follow together after the wait.
  co_await engine::EndOfFrame{};

  isGameRunning = true;
  if (NPCBehaviour* roster = NPCBehaviour::Instance.Get()) roster->ActivateNPCPhaseOne();
  if (engine::SceneObject* tut = tutObject.Get()) {
    // The object is switched in both cases, so its active state in the scene file does not matter.
    if (isShowTutorial != 0) {
      tut->SetActive(false);
    } else {
      isTutGoing = true;
      tut->SetActive(true);
      if (!variableJoystick) {
        engine::Log::Warning("Gameplay: the tutorial is up but no joystick is bound to end it: punching stays off");
      }
      // Counts as shown at once, even if the app is closed before the tutorial ends.
      engine::CurrentSettings().SetInt(IS_SHOW_TUT, 1);
    }
  }
}

// Runs whether or not the tutorial is up; once it has ended, the two writes only repeat the same
// values. A push of 0.3 to the right ends it, while 0.9 to the left with 0.05 up does not.
void Gameplay::OnUpdate() {
  engine::SceneObject* tut = tutObject.Get();
  const engine::OnScreenJoystick* joystick = variableJoystick.Get();
  if (!tut || !joystick) return;
  // Signed on purpose: only a push right or up ends the tutorial.
  if (joystick->Horizontal() > 0.1f || joystick->Vertical() > 0.1f) {
    tut->SetActive(false);
    isTutGoing = false;
  }
}

// The flag and the joystick change in the same step, both before and after the wait, so no frame
// sees one without the other.
engine::FrameRoutine Gameplay::CoolDownRoutine() {
  isGameRunning = false;
  SetActive(joystickObject, false);
  co_await engine::WaitSeconds{3.0f};
  SetActive(joystickObject, true);
  isGameRunning = true;
}

engine::FrameRoutine Gameplay::ChangeDirectionRoutine() {
  // The player is asked to turn at the end of the frame, not inside the caller's step, and is
  // looked up after the wait, so one that is gone by then is skipped.
  co_await engine::EndOfFrame{};
  if (PlayerController* player = PlayerController::Instance.Get()) player->ChangePlayerDirection();
  co_await engine::WaitSeconds{1.0f};
}

// Reports the running level count, not the scene level. It raises no stored level and leaves
// isGameRunning as it is.
void Gameplay::LevelComplete() {
  if (LevelManager* levels = Levels("level completion")) {
    const int count = levels->GetCurrentLevelTEMP();
    if (PellKitManager* analytics = Analytics("level completion")) analytics->LevelCompleted(count);
  }
  SetActive(joystickObject, false);
  if (UIManager* hud = UIManager::Instance()) hud->ShowLevelComplete();
}

void Gameplay::GotoNextLevel() {
  LevelManager* levels = LevelManager::Instance();
  if (!levels) return;
  int level = levels->GetCurrentLevel();
  // Past the last scene the key is deleted, and the second read then starts over: a stored 3 is
  // removed, reads back as 1 and loads "Level1". Without that read, level would still be 3 and
  // nothing would load.
  if (level >= 3) engine::CurrentSettings().DeleteKey(LevelManager::kSceneLevelKey);
  level = levels->GetCurrentLevel();
  // Negative stored levels load nothing; nothing resets them.
  if (level == 1 || level == 2) {
    GetEngine().Scenes().LoadScene("Level" + std::to_string(level), engine::SceneLoadMode::Replace);
  }
}

namespace {

// CheckTutorial in the scene checks finds "Gameplay", "tutObject" and "variableJoystick" by these
// strings, so a rename here must be made there too.
const engine::RegisterComponent<Gameplay> kGameplayType{"Gameplay", [](auto& t) {
  t.Field("joystickObject", &Gameplay::joystickObject,
      "The on-screen joystick's object: shown while the level runs, hidden in cool-downs and at the end");
  t.Field("isGameRunning", &Gameplay::isGameRunning,
      "Whether the level is running (set by the game: true from a frame after the start, false in cool-downs)");
  t.Field("tutObject", &Gameplay::tutObject,
      "The first-run tutorial's object, shown once per install; empty: no tutorial");
  t.Field("isTutGoing", &Gameplay::isTutGoing, "Whether the tutorial is up (set by the game)");
  t.Field("isShowTutorial", &Gameplay::isShowTutorial,
      "Read from the stored setting \"is_show_tutorial\" at the start: 0 shows the tutorial, 1 has shown it");
  t.Field("variableJoystick", &Gameplay::variableJoystick, "The joystick whose push right or up ends the tutorial");
  t.Method("StartGame", &Gameplay::StartGame);
  t.Method("ChangeDirection", &Gameplay::ChangeDirection);
  t.Method("LevelComplete", &Gameplay::LevelComplete);
  t.Method("CoolDownHit", &Gameplay::CoolDownHit);
  t.Method("GotoNextLevel", &Gameplay::GotoNextLevel);
}};

}  // namespace
