#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/OnScreenJoystick.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UiSystem.h"
#include "game/Gameplay.h"
#include "game/InputSystemForPlayer.h"
#include "game/NPCMoveTowards.h"
#include "game/PlayerController.h"
#include "game/TouchToShoot.h"
#include "game/UIManager.h"

namespace app {
namespace {

constexpr float kAimTolerancePx = 10.0f;
constexpr float kMaxDragPxPerFrame = 60.0f;
constexpr float kDragGain = 0.35f;  // of the aim error per frame, at kSteadyFrame
constexpr float kSteadyFrame = 1.0f / 60.0f;

bool IsOnScreen(engine::UIRect* rect) {
  if (!rect || !rect->IsShown()) return false;
  const auto r = rect->ScreenRect();
  return r.Width() > 1.0f && r.Height() > 1.0f;
}

engine::Vec2 CenterOf(engine::UIRect& rect) { return rect.ScreenRect().Center(); }

// The point a player aims at: the enemy's chest, or its middle when it has none.
engine::Vec3 AimPointOf(NPCMoveTowards& enemy) {
  if (engine::SceneNode* chest = enemy.Node().Find("Chest")) return chest->Position();
  return enemy.Node().Position() + engine::Vec3{0, 1.3f, 0};
}

}  // namespace

void Autopilot::SceneChanged() {
  task_ = Task::None;
  enemies_.clear();
  enemiesKnown_ = false;
  startTapped_ = false;
  collectTapped_ = false;
  tapFrames_ = 0;
  restFrames_ = 30;  // half a second to look at the new scene, as a player would
}

void Autopilot::Release(engine::PointerTouchSource& pointer) {
  if (pointer.IsDown()) pointer.PointerUp();
}

bool Autopilot::TapButton(engine::UIButton* button, engine::PointerTouchSource& pointer) {
  if (!button || !button->IsActiveAndEnabled()) return false;
  engine::UIRect* rect = button->Object().GetComponent<engine::UIRect>();
  if (!IsOnScreen(rect)) return false;
  if (!pointer.IsDown()) {
    // Tap only what is really there: the button must be the topmost element under the finger.
    const engine::UiSystem* ui = engine_.Service<engine::UiSystem>();
    engine::SceneObject* hit = ui ? ui->HitTest(CenterOf(*rect)) : nullptr;
    if (!hit || hit->GetComponentInParent<engine::UIButton>() != button) return false;
    pointer.PointerDown(CenterOf(*rect));
    tapFrames_ = 0;
    return false;
  }
  // Hold for two frames, then lift: a tap.
  if (++tapFrames_ < 2) return false;
  pointer.PointerUp();
  return true;
}

bool Autopilot::PushJoystick(engine::PointerTouchSource& pointer) {
  Gameplay* gp = Gameplay::Instance.Get();
  engine::OnScreenJoystick* stick = gp ? gp->variableJoystick.Get() : nullptr;
  engine::UIRect* rect = stick ? stick->Object().GetComponent<engine::UIRect>() : nullptr;
  if (!IsOnScreen(rect)) return false;
  const engine::Vec2 center = CenterOf(*rect);
  if (!pointer.IsDown()) {
    pointer.PointerDown(center);
    return false;
  }
  const auto r = rect->ScreenRect();
  pointer.MoveTo(engine::Vec2::MoveTowards(pointer.Position(), center + engine::Vec2{r.Width(), 0.0f}, 40.0f));
  return true;
}

bool Autopilot::Fight(engine::PointerTouchSource& pointer) {
  TouchToShoot* shooter = TouchToShoot::Instance.Get();
  PlayerController* player = PlayerController::Instance.Get();
  engine::Camera* camera = engine::Camera::Main(engine_);
  if (!shooter || !player || !camera || !shooter->crosshairTrans) return false;
  const engine::Vec3 playerPos = player->Node().Position();

  // The enemy to face: a fighter at its spot first, else the nearest one still coming.
  // A level's roster never grows: look the enemies up once per scene, as a player counts them once.
  if (!enemiesKnown_) {
    found_.clear();
    engine_.FindComponents(found_);
    enemies_.assign(found_.begin(), found_.end());
    enemiesKnown_ = true;
  }
  NPCMoveTowards* best = nullptr;
  float bestScore = 1e9f;
  for (const engine::Ref<NPCMoveTowards>& ref : enemies_) {
    NPCMoveTowards* e = ref.Get();
    if (!e || !e->IsActiveAndEnabled() || !e->isAlive) continue;
    const float d = engine::Vec3::Distance(e->Node().Position(), playerPos);
    const bool fightable = e->isReachedToPlayer && d < 6.0f;
    const float score = (fightable ? 0.0f : 1000.0f) + d;
    if (score < bestScore) {
      bestScore = score;
      best = e;
    }
  }
  if (!best) {
    Release(pointer);
    return false;
  }

  const engine::Vec3 target = camera->WorldToScreenPoint(AimPointOf(*best));
  const engine::Vec3 cross = shooter->crosshairTrans->Position();
  engine::Vec2 error{target.x - cross.x, target.y - cross.y};
  if (target.z <= 0.0f) {
    // Behind the view: turn towards the side it stands on.
    const engine::Vec3 local = camera->Node().InverseTransformPoint(AimPointOf(*best));
    error = {local.x < 0.0f ? -1000.0f : 1000.0f, 0.0f};
    // Held at one end of the look's yaw range, that way can never come round: go the other way.
    if (const InputSystemForPlayer* look = InputSystemForPlayer::Instance.Get()) {
      const float towardsMin = look->dir > 0.0f ? 1000.0f : -1000.0f;  // a drag this way lowers the yaw
      constexpr float kAtEnd = 0.5f;
      if (error.x == -towardsMin && look->rotY >= look->horizontalLookingArea.Max() - kAtEnd) error.x = towardsMin;
      else if (error.x == towardsMin && look->rotY <= look->horizontalLookingArea.Min() + kAtEnd) error.x = -towardsMin;
    }
  }

  const engine::Vec2Int screen = engine::Input::ScreenSizeOf(engine_);
  const engine::Vec2 home{screen.x * 0.5f, screen.y * 0.4f};
  if (!pointer.IsDown()) {
    pointer.PointerDown(home);
    return true;
  }
  if (std::fabs(error.x) <= kAimTolerancePx && std::fabs(error.y) <= kAimTolerancePx) return true;  // hold: punch
  // The view turns by drag times frame time: on a slow window's long frames the same drag turns
  // further, and a fixed gain would swing the crosshair past the enemy and back for ever.
  const float frame = engine_.GetTime().GameDelta();
  const float gain = frame > 1.5f * kSteadyFrame ? kDragGain * kSteadyFrame / frame : kDragGain;
  engine::Vec2 step = error * gain;
  step = engine::Vec2::ClampMagnitude(step, kMaxDragPxPerFrame);
  engine::Vec2 next = pointer.Position() + step;
  // Keep the finger on the glass: lift and put it down again near the middle.
  const float margin = 80.0f;
  if (next.x < margin || next.x > screen.x - margin || next.y < margin || next.y > screen.y - margin) {
    pointer.PointerUp();
    return true;
  }
  pointer.MoveTo(next);
  return true;
}

void Autopilot::Drive(uint64_t, engine::PointerTouchSource& pointer) {
  Gameplay* gp = Gameplay::Instance.Get();
  UIManager* hud = UIManager::Instance();
  if (!gp || !hud) {
    Release(pointer);
    return;
  }
  // Let a lifted finger rest a frame between gestures, as a hand would.
  if (restFrames_ > 0) {
    --restFrames_;
    return;
  }

  // Taking over a level already under way (a test's hand after its own moves): nothing to start.
  if (!startTapped_ && gp->isGameRunning) startTapped_ = true;
  if (!startTapped_) {
    if (TapButton(hud->tapButton.Get(), pointer)) {
      startTapped_ = true;
      restFrames_ = 2;
    }
    return;
  }
  if (hud->endPanelImage && hud->endPanelImage->IsActiveAndEnabled()) {
    if (collectTapped_) return;
    if (task_ != Task::TapCollect) {
      Release(pointer);
      task_ = Task::TapCollect;
      restFrames_ = 2;
      return;
    }
    if (TapButton(hud->collectButton.Get(), pointer)) collectTapped_ = true;
    return;
  }
  if (!gp->isGameRunning) return;
  if (gp->isTutGoing) {
    if (task_ != Task::PushJoystick) {
      Release(pointer);
      task_ = Task::PushJoystick;
      restFrames_ = 1;
      return;
    }
    PushJoystick(pointer);
    return;
  }
  if (task_ != Task::Fight) {
    Release(pointer);
    task_ = Task::Fight;
    restFrames_ = 1;
    return;
  }
  Fight(pointer);
}

}  // namespace app
