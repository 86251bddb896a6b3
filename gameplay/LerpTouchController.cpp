#include "gameplay/LerpTouchController.h"

#include "engine/log/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/reflect/TypeRegistry.h"
#include "gameplay/GlobalTouchHandlers.h"

namespace com::orvane::gameplay {

namespace {

const engine::RegisterComponent<LerpTouchController> kLerpTouchControllerType{"LerpTouchController", [](auto& t) {
  t.Field("scrollSpeedOnHorizontal", &LerpTouchController::scrollSpeedOnHorizontal,
      "Step of the horizontal value per touch event moving right or left (0 to 1)");
  t.Field("scrollSpeedOnVertical", &LerpTouchController::scrollSpeedOnVertical,
      "Step of the vertical value per touch event moving up or down (0 to 1)");
  t.Field("lerpEventControllerForHorizontal", &LerpTouchController::lerpEventControllerForHorizontal,
      "Waypoint controllers driven by horizontal drags");
  t.Field("lerpEventControllerForVertical", &LerpTouchController::lerpEventControllerForVertical,
      "Waypoint controllers driven by vertical drags");
  t.Method("DisableLerpTouchController", &LerpTouchController::DisableLerpTouchController);
  t.Method("SnapToLerpPoint", &LerpTouchController::SnapToLerpPoint);
  t.Method("ResetLerpValue", &LerpTouchController::ResetLerpValue);
  t.Method("ResetScrollSpeed", &LerpTouchController::ResetScrollSpeed);
  t.Method("ChangeScrollSpeed", &LerpTouchController::ChangeScrollSpeed);
  t.Method("ChangeScrollSpeedOfHorizontal", &LerpTouchController::ChangeScrollSpeedOfHorizontal);
  t.Method("ChangeScrollSpeedOnVertical", &LerpTouchController::ChangeScrollSpeedOnVertical);
  t.Method("AddGlobalTouchController", &LerpTouchController::AddGlobalTouchController);
  t.Method("RemoveGlobalTouchController", &LerpTouchController::RemoveGlobalTouchController);
}};

float StepToward(float value, float target, float step) { return engine::math::MoveTowards(value, target, step); }

}  // namespace

void LerpTouchController::OnCreate() {
  // A clone of an attached controller is not on the touch lists itself.
  m_IsGlobalTouchControllerAdded = false;
  m_InitialScrollSpeedOnHorizontal = scrollSpeedOnHorizontal;
  m_InitialScrollSpeedOnVertical = scrollSpeedOnVertical;
}

void LerpTouchController::OnFirstFrame() {
  // An enable that asked for preparation before this frame has done it already.
  if (!prepared_) PreProcess();
}

void LerpTouchController::OnDestroy() { RemoveGlobalTouchController(); }

void LerpTouchController::PreProcess() {
  m_NumberOfLerpEventControllerAtHorizontal = static_cast<int>(lerpEventControllerForHorizontal.size());
  m_NumberOfLerpEventControllerAtVertical = static_cast<int>(lerpEventControllerForVertical.size());
  m_LerpValueOnHorizontal = 0.5f;
  m_LerpValueOnVertical = 0.5f;
  prepared_ = true;
}

void LerpTouchController::EnableLerpTouchController(bool t_IsGlobalTouchControllerAdded,
                                                    bool t_IsRecalculateTouchController,
                                                    bool t_IsRecalculateWaypointController) {
  if (t_IsGlobalTouchControllerAdded) AddGlobalTouchController();
  if (t_IsRecalculateTouchController) PreProcess();
  if (t_IsRecalculateWaypointController) {
    for (auto& c : lerpEventControllerForHorizontal) {
      if (c) c->EnableMovement(true);
    }
    for (auto& c : lerpEventControllerForVertical) {
      if (c) c->EnableMovement(true);
    }
  }
  m_IsLerpTouchControllerRunning = true;
}

void LerpTouchController::DisableLerpTouchController() {
  RemoveGlobalTouchController();
  m_IsLerpTouchControllerRunning = false;
  for (auto& c : lerpEventControllerForHorizontal) {
    if (c) c->DisableMovement();
  }
  for (auto& c : lerpEventControllerForVertical) {
    if (c) c->DisableMovement();
  }
}

void LerpTouchController::SnapToLerpPoint() {
  for (auto& c : lerpEventControllerForHorizontal) {
    if (c) c->SnapToLerpPoint(m_LerpValueOnHorizontal);
  }
  for (auto& c : lerpEventControllerForVertical) {
    if (c) c->SnapToLerpPoint(m_LerpValueOnVertical);
  }
}

void LerpTouchController::ResetLerpValue(float t_Point) {
  if (!(t_Point >= 0.0f && t_Point <= 1.0f)) {
    engine::Log::Error("Invalid Request of lerp point");
    return;
  }
  m_LerpValueOnHorizontal = t_Point;
  m_LerpValueOnVertical = t_Point;
}

void LerpTouchController::ResetScrollSpeed() {
  scrollSpeedOnHorizontal = m_InitialScrollSpeedOnHorizontal;
  scrollSpeedOnVertical = m_InitialScrollSpeedOnVertical;
}

void LerpTouchController::ChangeScrollSpeed(float t_Value) {
  scrollSpeedOnHorizontal = t_Value;
  scrollSpeedOnVertical = t_Value;
}

constexpr TouchHandlers<LerpTouchController> kHandlers{
    &LerpTouchController::OnTouchDown, &LerpTouchController::OnTouch, &LerpTouchController::OnTouchUp};

void LerpTouchController::AddGlobalTouchController() {
  if (m_IsGlobalTouchControllerAdded) return;
  m_IsGlobalTouchControllerAdded =
      AttachToGlobalTouch(*this, kHandlers, "LerpTouchController: no GlobalTouchController; drags move nothing");
}

void LerpTouchController::RemoveGlobalTouchController() {
  if (!m_IsGlobalTouchControllerAdded) return;
  m_IsGlobalTouchControllerAdded = false;
  DetachFromGlobalTouch(*this, kHandlers);
}

void LerpTouchController::OnTouchDown(engine::Vec3 t_TouchPosition, int) {
  m_TouchDownPosition = t_TouchPosition;
  m_PreviousTouchPosition = t_TouchPosition;
}

void LerpTouchController::OnTouch(engine::Vec3 t_TouchPosition, int) {
  m_TouchPosition = t_TouchPosition;
  if (m_TouchPosition.x > m_PreviousTouchPosition.x) {
    m_LerpValueOnHorizontal = StepToward(m_LerpValueOnHorizontal, 1.0f, scrollSpeedOnHorizontal);
  } else if (m_TouchPosition.x < m_PreviousTouchPosition.x) {
    m_LerpValueOnHorizontal = StepToward(m_LerpValueOnHorizontal, 0.0f, scrollSpeedOnHorizontal);
  }
  if (m_TouchPosition.y > m_PreviousTouchPosition.y) {
    m_LerpValueOnVertical = StepToward(m_LerpValueOnVertical, 1.0f, scrollSpeedOnVertical);
  } else if (m_TouchPosition.y < m_PreviousTouchPosition.y) {
    m_LerpValueOnVertical = StepToward(m_LerpValueOnVertical, 0.0f, scrollSpeedOnVertical);
  }
  for (auto& c : lerpEventControllerForHorizontal) {
    if (c) c->LerpThroughPositions(m_LerpValueOnHorizontal, -1.0f);
  }
  for (auto& c : lerpEventControllerForVertical) {
    if (c) c->LerpThroughPositions(m_LerpValueOnVertical, -1.0f);
  }
  m_PreviousTouchPosition = m_TouchPosition;
}

void LerpTouchController::OnTouchUp(engine::Vec3 t_TouchPosition, int) { m_TouchUpPosition = t_TouchPosition; }

}  // namespace com::orvane::gameplay
