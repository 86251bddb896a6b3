/*
 * Polls the input service each frame while enabled and turns each touch into a call on one of
 * three listener lists. The component's enabled flag is the switch, and it is tested again before
 * each touch. Listeners stay registered while the controller is off, unless the disabling call
 * asks for them to be cleared.
 */
#include "gameplay_service/GlobalTouchController.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/object/SingleInstance.h"
#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::gameplay::service {

namespace {
const engine::RegisterComponent<GlobalTouchController> kGlobalTouchControllerType{"GlobalTouchController", [](auto& t) {
  t.Method("EnableTouchController", &GlobalTouchController::EnableTouchController);
  t.Method("DisableTouchController", &GlobalTouchController::DisableTouchController);
}};
}  // namespace

void GlobalTouchController::OnCreate() {
  // Off is the component's enabled flag: no per-frame hook runs until switched on.
  SetEnabled(false);
  engine::single_instance::FirstWinsAndSurvives(Instance, *this);
}

void GlobalTouchController::EnableTouchController() { SetEnabled(true); }

void GlobalTouchController::DisableTouchController(bool t_ResetTouchEvents) {
  SetEnabled(false);
  // With false the listeners are kept and are called again after the next enable. With true, from
  // inside a callback, the rest of the running list is skipped as well, because clearing marks its
  // entries as no longer live.
  if (!t_ResetTouchEvents) return;
  OnTouchDown.Clear();
  OnTouch.Clear();
  OnTouchUp.Clear();
}

void GlobalTouchController::OnUpdate() {
  const engine::Input* input = GetEngine().Service<engine::Input>();
  if (!input) return;
  const std::vector<engine::Touch>& touches = input->Touches();
  for (size_t i = 0; i < touches.size(); ++i) {
    // A callback may switch the controller off: the rest of the frame's touches are not handed out.
    if (!Enabled()) return;
    const engine::Touch& touch = touches[i];
    const engine::Vec3 position{touch.position.x, touch.position.y, 0.0f};
    const int index = static_cast<int>(i);
    switch (touch.phase) {
      case engine::TouchPhase::Began: OnTouchDown.Invoke(position, index); break;
      case engine::TouchPhase::Moved:
      // A resting finger shares this case, so OnTouch also runs on frames without movement.
      case engine::TouchPhase::Stationary: OnTouch.Invoke(position, index); break;
      case engine::TouchPhase::Ended:
      // A cancelled touch is reported as up, so that a listener following it still gets an end.
      case engine::TouchPhase::Canceled: OnTouchUp.Invoke(position, index); break;
    }
  }
}

}  // namespace com::orvane::gameplay::service
