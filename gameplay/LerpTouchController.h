#pragma once
// Drives waypoint controllers from finger drags, one lerp value per screen axis: every touch event
// that moves right (up) steps the horizontal (vertical) value toward 1 by the scroll speed, left
// (down) toward 0, however far the finger went; the controllers of that axis then ease toward it.
// Touches come from the global touch controller; its handlers are attached at most once.

#include <vector>

#include "engine/math/Vec3.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "gameplay/LerpWaypointController.h"

namespace com::orvane::gameplay {

class LerpTouchController final : public engine::ComponentOf<LerpTouchController> {
 public:
  // Editor values.
  float scrollSpeedOnHorizontal = 0.01f;  // 0 to 1
  float scrollSpeedOnVertical = 0.01f;    // 0 to 1
  std::vector<engine::Ref<LerpWaypointController>> lerpEventControllerForHorizontal;
  std::vector<engine::Ref<LerpWaypointController>> lerpEventControllerForVertical;

  bool m_IsLerpTouchControllerRunning = false;
  bool m_IsGlobalTouchControllerAdded = false;
  int m_NumberOfLerpEventControllerAtHorizontal = 0;
  int m_NumberOfLerpEventControllerAtVertical = 0;
  float m_InitialScrollSpeedOnHorizontal = 0.0f;
  float m_InitialScrollSpeedOnVertical = 0.0f;
  float m_LerpValueOnHorizontal = 0.5f;
  float m_LerpValueOnVertical = 0.5f;
  engine::Vec3 m_PreviousTouchPosition;
  engine::Vec3 m_TouchDownPosition;
  engine::Vec3 m_TouchPosition;
  engine::Vec3 m_TouchUpPosition;

  void PreProcess();
  void EnableLerpTouchController(bool t_IsGlobalTouchControllerAdded = true, bool t_IsRecalculateTouchController = false,
                                 bool t_IsRecalculateWaypointController = false);
  void DisableLerpTouchController();
  // Inverse controllers snap too, to their mirrored value.
  void SnapToLerpPoint();
  void ResetLerpValue(float t_Point);
  void ResetScrollSpeed();
  void ChangeScrollSpeed(float t_Value);
  void ChangeScrollSpeedOfHorizontal(float t_Value) { scrollSpeedOnHorizontal = t_Value; }
  void ChangeScrollSpeedOnVertical(float t_Value) { scrollSpeedOnVertical = t_Value; }
  void AddGlobalTouchController();
  void RemoveGlobalTouchController();

  void OnTouchDown(engine::Vec3 t_TouchPosition, int t_TouchIndex);
  void OnTouch(engine::Vec3 t_TouchPosition, int t_TouchIndex);
  void OnTouchUp(engine::Vec3 t_TouchPosition, int t_TouchIndex);

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnDestroy() override;

 private:
  bool prepared_ = false;
};

}  // namespace com::orvane::gameplay
