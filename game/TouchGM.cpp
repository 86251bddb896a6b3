/*
 * Polls the first touch each frame while switched on and passes its position to one of three
 * callback lists, chosen by the touch phase.
 */
#include "game/TouchGM.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/object/SingleInstance.h"
#include "engine/reflect/TypeRegistry.h"

void TouchGM::OnCreate() {
  engine::single_instance::FirstWinsForScene(Instance, *this);
  if (enableTouchControllerOnAwake) EnableTouchController();
}

void TouchGM::EnableTouchController() { m_IsTouchControllerRunning = true; }

void TouchGM::DisableTouchController(bool t_ResetTouchEvents) {
  // Stops the polling only; the callbacks stay for the next enable unless the caller asks for them
  // to be removed.
  m_IsTouchControllerRunning = false;
  if (t_ResetTouchEvents) {
    OnTouchDown.RemoveAll();
    OnTouch.RemoveAll();
    OnTouchUp.RemoveAll();
  }
}

void TouchGM::OnUpdate() {
  if (!m_IsTouchControllerRunning) return;
  engine::Input* input = GetEngine().Service<engine::Input>();
  if (!input || input->TouchCount() == 0) return;
  // Only the first finger drives the lists; the others are ignored.
  m_ActiveTouch = input->GetTouch(0);
  // A touch at pixel (640, 360) is handed on as (640, 360, 0).
  const engine::Vec3 position{m_ActiveTouch.position.x, m_ActiveTouch.position.y, 0.0f};
  switch (m_ActiveTouch.phase) {
    case engine::TouchPhase::Began:
      if (OnTouchDown.Count() > 0) OnTouchDown.Invoke(position);
      break;
    case engine::TouchPhase::Moved:
    // A finger that rests without moving still calls OnTouch every frame.
    case engine::TouchPhase::Stationary:
      if (OnTouch.Count() > 0) OnTouch.Invoke(position);
      break;
    case engine::TouchPhase::Ended:
    // A cancelled touch also goes to OnTouchUp, so listeners that saw it begin learn that it is
    // over.
    case engine::TouchPhase::Canceled:
      if (OnTouchUp.Count() > 0) OnTouchUp.Invoke(position);
      break;
  }
}

namespace {

const engine::RegisterComponent<TouchGM> kTouchGMType{"TouchGM", [](auto& t) {
  t.Field("enableTouchControllerOnAwake", &TouchGM::enableTouchControllerOnAwake,
      "Turns the touch controller on when the component is created");
  t.Method("EnableTouchController", &TouchGM::EnableTouchController);
  t.Method("DisableTouchController", &TouchGM::DisableTouchController);
}};

}  // namespace
