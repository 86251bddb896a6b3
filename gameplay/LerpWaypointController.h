#pragma once
// Moves one object along a path of waypoints. A lerp value of 0 to 1 stands for that fraction of
// the path's length; LerpThroughPositions eases the current value toward a requested one by a
// share of the gap per call and puts the object at the matching path point, its rotation blended
// between the two waypoints around it. With `useOnTouchControl` it follows the finger's horizontal
// place on the screen through the global touch controller while movement is enabled.
//
// A value at the end of the path (from the last segment boundary up to 1) is the last waypoint;
// values below 0 or above 1 look up the first. A path of one waypoint, or of waypoints that all
// coincide, is a point: every value is that waypoint. A path with no waypoints is refused.

#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/object/Component.h"
#include "engine/object/NodeRef.h"
#include "gameplay/Waypoint.h"

namespace com::orvane::gameplay {

class LerpWaypointController final : public engine::ComponentOf<LerpWaypointController> {
 public:
  // Editor values.
  bool useOnTouchControl = false;
  bool isLerpInverse = false;
  float lerpingSpeed = 0.25f;  // 0 to 1
  float initialValueOfLerp = 0.0f;  // 0 to 1
  engine::NodeRef objectTransform;
  std::vector<Waypoint> waypoints;

  bool m_IsMovementEnabled = false;
  int m_NumberOfLerpPoints = 0;
  float m_LowerBoundaryOfLerp = 0.0f;
  float m_UpperBoundaryOflerp = 0.0f;
  float m_AbsoluteLerpValueInRange = 0.0f;
  float m_CurrentValueOfLerp = 0.0f;
  std::vector<float> m_LerpPointForWaypoints;  // cumulative share of the length at each segment's end
  engine::Quat m_ModifiedRotation;
  engine::Vec3 m_ModifiedPosition;
  engine::Vec2 m_ScreenResolution;
  engine::Vec2 m_TouchDownPosition;
  engine::Vec2 m_TouchPosition;
  engine::Vec2 m_TouchUpPosition;

  void PreProcess();
  // Values outside [0, 1] are ignored; a speed of -1 is `lerpingSpeed`.
  void LerpThroughPositions(float t_LerpValue, float t_LerpSpeed = -1.0f);
  void SnapToLerpPoint(float t_LerpValue) { LerpThroughPositions(t_LerpValue, 1.0f); }
  engine::Vec3 GetPositionThroughLerpValue(float t_LerpValue) const;
  engine::Quat GetRotationThroughLerpValue(float t_LerpValue) const;
  static bool IsValidLerpValue(float t_LerpValue) { return t_LerpValue >= 0.0f && t_LerpValue <= 1.0f; }
  float GetCurrentLerpedValue() const { return m_AbsoluteLerpValueInRange; }
  // The eased value itself (what the path point of the object stands for).
  float GetCurrentValueOfLerp() const { return m_CurrentValueOfLerp; }
  // Enabling again while enabled attaches nothing twice.
  void EnableMovement(bool t_Recalculate = false);
  void DisableMovement();
  bool IsTouchHandlerAttached() const { return m_IsTouchHandlerAttached; }

  void OnTouchDown(engine::Vec3 t_TouchPosition, int t_TouchIndex);
  void OnTouch(engine::Vec3 t_TouchPosition, int t_TouchIndex);
  void OnTouchUp(engine::Vec3 t_TouchPosition, int t_TouchIndex);

  void OnCreate() override;
  void OnDestroy() override;

 private:
  // The segment that holds `value` and the fraction along it; false when none does.
  bool Locate(float value, int& segment, float& fraction) const;
  engine::Vec3 PointPosition(int index) const;
  engine::Quat PointRotation(int index) const;
  void AttachTouchHandlers();
  void DetachTouchHandlers();

  // Where each waypoint was at preparation: read when a waypoint's object is gone.
  std::vector<engine::Vec3> m_PreparedPositions;
  std::vector<engine::Quat> m_PreparedRotations;
  bool m_IsPointPath = false;
  bool m_IsTouchHandlerAttached = false;
};

}  // namespace com::orvane::gameplay
