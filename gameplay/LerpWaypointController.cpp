/*
 * Turns the waypoints into cumulative shares of the path's length once, then answers lookups from
 * those shares and the waypoints' current places. PreProcess has to run before a lookup can find
 * the path: it fills the shares and fallback poses that Locate, PointPosition and PointRotation
 * read, and OnCreate calls it. A touch reaches OnTouch, becomes a fraction of the screen width and
 * goes to LerpThroughPositions, which eases m_CurrentValueOfLerp, finds its segment through Locate
 * and poses the object. EnableMovement and DisableMovement attach and detach the touch handlers;
 * OnDestroy detaches them too.
 */
#include "gameplay/LerpWaypointController.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/object/SceneNode.h"
#include "engine/reflect/TypeRegistry.h"
#include "gameplay/GlobalTouchHandlers.h"

namespace com::orvane::gameplay {

namespace {

const engine::RegisterRecord<Waypoint> kWaypointType{"Waypoint", [](auto& t) {
  t.Field("waypointPosition", &Waypoint::waypointPosition,
      "The node whose position and rotation the path passes through");
}};

const engine::RegisterComponent<LerpWaypointController> kLerpWaypointControllerType{
    "LerpWaypointController", [](auto& t) {
      t.Field("useOnTouchControl", &LerpWaypointController::useOnTouchControl,
          "Follows the finger's horizontal place on the screen while movement is on");
      t.Field("isLerpInverse", &LerpWaypointController::isLerpInverse,
          "Runs the path backwards: a value v stands for 1 - v");
      t.Field("lerpingSpeed", &LerpWaypointController::lerpingSpeed,
          "Share of the gap to the requested value closed per step (0 to 1)");
      t.Field("initialValueOfLerp", &LerpWaypointController::initialValueOfLerp,
          "Where on the path the object starts (0 to 1 of its length)");
      t.Field("objectTransform", &LerpWaypointController::objectTransform, "The node moved along the path");
      t.Field("waypoints", &LerpWaypointController::waypoints, "The path's points, in order");
      t.Method("PreProcess", &LerpWaypointController::PreProcess);
      t.Method("SnapToLerpPoint", &LerpWaypointController::SnapToLerpPoint);
      t.Method("EnableMovement", &LerpWaypointController::EnableMovement);
      t.Method("DisableMovement", &LerpWaypointController::DisableMovement);
    }};

}  // namespace

void LerpWaypointController::OnCreate() {
  // A clone of an attached controller is not on the touch lists itself.
  m_IsTouchHandlerAttached = false;
  PreProcess();
}

void LerpWaypointController::OnDestroy() { DetachTouchHandlers(); }

// Rebuilds everything derived from the waypoints and puts the object at its starting value. The
// old results are cleared first, so a repeated call does not append to them, and a refused path
// leaves them empty, which the lookups test for.
void LerpWaypointController::PreProcess() {
  // The screen size is read here only, so a later change of resolution counts after the next
  // preparation. Without touch control it is left alone, and OnTouch ignores a width of 0.
  if (useOnTouchControl) {
    const engine::Vec2Int screen = engine::Input::ScreenSizeOf(GetEngine());
    m_ScreenResolution = {static_cast<float>(screen.x), static_cast<float>(screen.y)};
  }
  m_CurrentValueOfLerp = initialValueOfLerp;
  m_LerpPointForWaypoints.clear();
  m_PreparedPositions.clear();
  m_PreparedRotations.clear();
  m_NumberOfLerpPoints = 0;
  m_IsPointPath = false;
  if (waypoints.empty()) {
    engine::Log::Error("LerpWaypointController: " + Object().Name() + " has no waypoints; its path is refused");
    return;
  }
  for (const Waypoint& w : waypoints) {
    const engine::SceneNode* node = w.waypointPosition.Get();
    // A missing node still gets an entry, at the default pose, so that these lists keep the same
    // indices as `waypoints`.
    m_PreparedPositions.push_back(node ? node->Position() : engine::Vec3{});
    m_PreparedRotations.push_back(node ? node->Rotation() : engine::Quat{});
  }
  // Segments, one fewer than waypoints; 0 for a single waypoint, which leaves the loops below with
  // nothing to do.
  const int n = static_cast<int>(waypoints.size()) - 1;
  double total = 0.0;
  std::vector<double> lengths(static_cast<size_t>(n));
  for (int k = 0; k < n; ++k) {
    lengths[static_cast<size_t>(k)] = engine::Vec3::Distance(PointPosition(k), PointPosition(k + 1));
    total += lengths[static_cast<size_t>(k)];
  }
  // One waypoint, or all in one place: no length to share out.
  m_IsPointPath = n == 0 || !(total > 0.0) || !std::isfinite(total);
  if (!m_IsPointPath) {
    m_NumberOfLerpPoints = n;
    double boundary = 0.0;
    for (int k = 0; k < n; ++k) {
      // Segments of length 1 and 3 give a total of 4 and boundaries 0.25 and 1. The sum is kept in
      // double and narrowed only when stored, so float rounding does not build up over many
      // segments.
      boundary += lengths[static_cast<size_t>(k)] / total;
      m_LerpPointForWaypoints.push_back(static_cast<float>(boundary));
    }
  }
  engine::SceneNode* object = objectTransform.Get();
  if (!object) return;
  m_ModifiedPosition = GetPositionThroughLerpValue(m_CurrentValueOfLerp);
  m_ModifiedRotation = GetRotationThroughLerpValue(m_CurrentValueOfLerp);
  object->SetPositionAndRotation(m_ModifiedPosition, m_ModifiedRotation);
}

// Reads the waypoint's place now, not at preparation. A waypoint that moves therefore bends the
// path at once, while the segment boundaries keep their old shares until PreProcess runs again.
engine::Vec3 LerpWaypointController::PointPosition(int index) const {
  const engine::SceneNode* node = waypoints[static_cast<size_t>(index)].waypointPosition.Get();
  return node ? node->Position() : m_PreparedPositions[static_cast<size_t>(index)];
}

engine::Quat LerpWaypointController::PointRotation(int index) const {
  const engine::SceneNode* node = waypoints[static_cast<size_t>(index)].waypointPosition.Get();
  return node ? node->Rotation() : m_PreparedRotations[static_cast<size_t>(index)];
}

bool LerpWaypointController::Locate(float value, int& segment, float& fraction) const {
  // Written as !(value >= 0) so that NaN is turned away along with negative values.
  if (m_LerpPointForWaypoints.empty() || !(value >= 0.0f) || value > 1.0f) return false;
  float lower = 0.0f;
  for (int k = 0; k < m_NumberOfLerpPoints; ++k) {
    const float upper = m_LerpPointForWaypoints[static_cast<size_t>(k)];
    // With boundaries 0.25 and 1, a value of 0.625 falls in segment 1 at (0.625 - 0.25) / 0.75 =
    // 0.5. A segment of no length has upper equal to lower and can hold no value, so the division
    // never meets a zero width.
    if (value < upper) {
      segment = k;
      fraction = (value - lower) / (upper - lower);
      return true;
    }
    lower = upper;
  }
  // From the last boundary (1, or a hair below it after rounding) up to 1: the end of the path.
  segment = m_NumberOfLerpPoints - 1;
  fraction = 1.0f;
  return true;
}

engine::Vec3 LerpWaypointController::GetPositionThroughLerpValue(float t_LerpValue) const {
  // Nothing was prepared, so there is no waypoint 0 to fall back on; the object's own position is
  // returned, or the default one without an object.
  if (m_PreparedPositions.empty()) {
    const engine::SceneNode* object = objectTransform.Get();
    return object ? object->Position() : engine::Vec3{};
  }
  int k = 0;
  float f = 0.0f;
  if (m_IsPointPath || !Locate(t_LerpValue, k, f)) return PointPosition(0);
  return engine::Vec3::LerpUnclamped(PointPosition(k), PointPosition(k + 1), f);
}

engine::Quat LerpWaypointController::GetRotationThroughLerpValue(float t_LerpValue) const {
  if (m_PreparedRotations.empty()) {
    const engine::SceneNode* object = objectTransform.Get();
    return object ? object->Rotation() : engine::Quat{};
  }
  int k = 0;
  float f = 0.0f;
  if (m_IsPointPath || !Locate(t_LerpValue, k, f)) return PointRotation(0);
  return engine::Quat::Lerp(PointRotation(k), PointRotation(k + 1), f);
}

// Each call closes a share of the remaining gap: from 0 toward 1 at speed 0.25 the value goes to
// 0.25, then 0.4375. It needs repeated calls to approach the target, while a speed of 1 gets there
// in one.
void LerpWaypointController::LerpThroughPositions(float t_LerpValue, float t_LerpSpeed) {
  if (!IsValidLerpValue(t_LerpValue) || m_PreparedPositions.empty()) return;
  const float target = isLerpInverse ? 1.0f - t_LerpValue : t_LerpValue;
  // The -1 marker is tested before clamping, which would otherwise turn it into a speed of 0.
  const float speed = engine::math::Clamp01(t_LerpSpeed == -1.0f ? lerpingSpeed : t_LerpSpeed);
  m_CurrentValueOfLerp += (target - m_CurrentValueOfLerp) * speed;
  int k = 0;
  float f = 0.0f;
  if (m_IsPointPath) {
    m_AbsoluteLerpValueInRange = 0.0f;
    m_ModifiedPosition = PointPosition(0);
    m_ModifiedRotation = PointRotation(0);
  } else {
    // An eased value still outside 0 to 1, as after an initial value out of that range, leaves the
    // object where it is. The value has already moved, so further calls can bring it onto the
    // path.
    if (!Locate(m_CurrentValueOfLerp, k, f)) return;
    m_AbsoluteLerpValueInRange = f;
    if (k > 0) {
      m_LowerBoundaryOfLerp = m_LerpPointForWaypoints[static_cast<size_t>(k - 1)];
      m_UpperBoundaryOflerp = m_LerpPointForWaypoints[static_cast<size_t>(k)];
    }
    m_ModifiedPosition = engine::Vec3::LerpUnclamped(PointPosition(k), PointPosition(k + 1), f);
    m_ModifiedRotation = engine::Quat::Lerp(PointRotation(k), PointRotation(k + 1), f);
  }
  if (engine::SceneNode* object = objectTransform.Get()) {
    object->SetPositionAndRotation(m_ModifiedPosition, m_ModifiedRotation);
  }
}

void LerpWaypointController::EnableMovement(bool t_Recalculate) {
  // Recalculating also returns the object to its initial value, so it comes before the handlers
  // are attached.
  if (t_Recalculate) PreProcess();
  if (useOnTouchControl) AttachTouchHandlers();
  m_IsMovementEnabled = true;
}

void LerpWaypointController::DisableMovement() {
  if (useOnTouchControl) DetachTouchHandlers();
  m_IsMovementEnabled = false;
}

// One table serves both attaching and detaching, so the methods removed are the ones that were
// added.
constexpr TouchHandlers<LerpWaypointController> kHandlers{
    &LerpWaypointController::OnTouchDown, &LerpWaypointController::OnTouch, &LerpWaypointController::OnTouchUp};

void LerpWaypointController::AttachTouchHandlers() {
  if (m_IsTouchHandlerAttached) return;
  // The flag takes the result, so after a failed attempt it stays false and the next
  // EnableMovement tries again.
  m_IsTouchHandlerAttached = AttachToGlobalTouch(
      *this, kHandlers, "LerpWaypointController: no GlobalTouchController; " + Object().Name() + " does not follow the finger");
}

void LerpWaypointController::DetachTouchHandlers() {
  if (!m_IsTouchHandlerAttached) return;
  m_IsTouchHandlerAttached = false;
  DetachFromGlobalTouch(*this, kHandlers);
}

void LerpWaypointController::OnTouchDown(engine::Vec3 t_TouchPosition, int) {
  m_TouchDownPosition = {t_TouchPosition.x, t_TouchPosition.y};
}

void LerpWaypointController::OnTouch(engine::Vec3 t_TouchPosition, int) {
  m_TouchPosition = {t_TouchPosition.x, t_TouchPosition.y};
  // The finger at x 270 on a screen 1080 wide asks for 0.25. A place beyond the screen's edge
  // gives a value outside 0 to 1, which LerpThroughPositions ignores.
  if (m_ScreenResolution.x > 0.0f) LerpThroughPositions(t_TouchPosition.x / m_ScreenResolution.x, -1.0f);
}

void LerpWaypointController::OnTouchUp(engine::Vec3 t_TouchPosition, int) {
  m_TouchUpPosition = {t_TouchPosition.x, t_TouchPosition.y};
}

}  // namespace com::orvane::gameplay
