/*
 * Turns one finger into walking: touches become a joystick position and a speed, and the finger's
 * movement pushes the agent's destination. OnUpdate hands the first touch to OnTouchDown, OnTouch
 * or OnTouchUp, which store pixel positions and set flags. Two frame routines read that state: one
 * places the knob and works out the speed, the other drives the agent from EnableTouchController
 * until it sees the controller disabled. MeasureScreen has to run before touches can be mapped to
 * camera units.
 */
#include "gameplay/PlayerControllerOnNavMesh.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "core/MathFunction.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/object/SceneNode.h"
#include "engine/object/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/LookAt.h"
#include "gameplay_service/DeviceInfoManager.h"

namespace com::orvane::gameplay {

namespace {

// The m_ members are runtime state and stay unregistered.
const engine::RegisterComponent<PlayerControllerOnNavMesh> kPlayerControllerOnNavMeshType{
    "PlayerControllerOnNavMesh", [](auto& t) {
      using P = PlayerControllerOnNavMesh;
      t.Field("playerNavMeshReference", &P::playerNavMeshReference, "The navigation agent that walks the character");
      t.Field("maxVelocity", &P::maxVelocity, "Speed at the outer ring, units per second");
      t.Field("velocityCurve", &P::velocityCurve,
          "Speed share (0 to 1 of maxVelocity) from the inner ring (time 0) to the outer one (time 1)");
      t.Field("showControllerOnTouch", &P::showControllerOnTouch,
          "Shows the joystick where the finger lands and hides it when lifted");
      t.Field("orthographicCamera", &P::orthographicCamera,
          "The overlay camera the joystick is drawn by; its size maps the screen to its units");
      t.Field("visualSetOfController", &P::visualSetOfController, "The joystick's base, placed under the finger");
      t.Field("areaOfOuterBorderOutline", &P::areaOfOuterBorderOutline,
          "Radius of the outer ring, where the speed is full (camera units, 0 to 5)");
      t.Field("outerBorderOutlineImage", &P::outerBorderOutlineImage, "Not read by the game");
      t.Field("outerBorderOutlineSR", &P::outerBorderOutlineSR, "Not read by the game");
      t.Field("areaOfInnerBorderOutline", &P::areaOfInnerBorderOutline,
          "Radius of the inner ring, inside which the character does not move (camera units, at most the outer)");
      t.Field("innerBorderOutlineImage", &P::innerBorderOutlineImage, "Not read by the game");
      t.Field("innerBorderOutlineSR", &P::innerBorderOutlineSR, "Not read by the game");
      t.Field("pointer", &P::pointer, "The joystick's knob, which follows the finger within the outer ring");
      t.Field("pointerImage", &P::pointerImage, "Not read by the game");
      t.Field("pointerSR", &P::pointerSR, "Not read by the game");
      t.Field("OnTouchDownEvent", &P::OnTouchDownEvent, "Called when a finger lands and the joystick takes it");
      t.Field("OnTouchUpEvent", &P::OnTouchUpEvent, "Called when the finger lifts");
      t.Method("EnableTouchController", &P::EnableTouchController);
      t.Method("DisableTouchController", &P::DisableTouchController);
      t.Method("LookAtTarget", &P::LookAtTarget);
    }};

// Seconds between two passes of MovementRoutine, close to a sixtieth. Each pass moves the
// destination by up to one unit, so a shorter cycle sends it further ahead of the agent in the
// same time; the walking speed itself comes from JoystickStep.
constexpr float kMovementCycle = 0.0167f;

engine::Vec2 Flat(engine::Vec3 v) { return {v.x, v.y}; }

}  // namespace

void PlayerControllerOnNavMesh::OnCreate() {
  // A clone starts disabled, with no routine of its own yet.
  m_IsTouchControllerEnabled = false;
  m_IsJoyesticControlActive = false;
  m_JoystickRoutine = {};
  m_MovementRoutine = {};
  // Taken once from the agent set at creation; assigning another agent later leaves LookAtTarget
  // and the stop after a lift with the old character.
  if (engine::NavAgent* agent = playerNavMeshReference.Get()) m_PlayerTransformReference = agent->Node();
  m_IsTouchActive = false;
  if (engine::SceneObject* visuals = visualSetOfController.Get()) {
    m_JoyesticTransformReference = visuals->Node();
    if (visuals->ActiveSelf()) visuals->SetActive(false);
  }
  // The editor keeps the inner ring inside the outer one; a file may not.
  areaOfInnerBorderOutline = std::min(areaOfInnerBorderOutline, areaOfOuterBorderOutline);
  // Divisor for the speed share in JoystickStep. It is 0 when both rings are equal, but then no
  // distance lies between them and the division is not reached. Radii changed after creation need
  // this worked out again.
  m_DifferenceInBoundary = areaOfOuterBorderOutline - areaOfInnerBorderOutline;
}

void PlayerControllerOnNavMesh::OnFirstFrame() { MeasureScreen(); }

void PlayerControllerOnNavMesh::MeasureScreen() {
  const engine::Vec2Int screen = engine::Input::ScreenSizeOf(GetEngine());
  m_ScreenResolution = {static_cast<float>(screen.x), static_cast<float>(screen.y)};
  const engine::Camera* camera = orthographicCamera.Get();
  // Without a camera both half extents become 0 and each touch maps to the middle of the view.
  const float size = camera ? camera->orthographicSize : 0.0f;
  bool portrait = true;
  float factor = 1.0f;
  if (const service::DeviceInfoManager* device = service::DeviceInfoManager::Instance.Get()) {
    portrait = device->IsPortraitMode();
    factor = device->GetAspectRatioFactor();
  } else {
    engine::Log::Warning("PlayerControllerOnNavMesh: no DeviceInfoManager; the screen is taken as portrait");
    const float shortSide = std::min(m_ScreenResolution.x, m_ScreenResolution.y);
    if (shortSide > 0.0f) factor = std::max(m_ScreenResolution.x, m_ScreenResolution.y) / shortSide;
  }
  // The negated test catches NaN as well; a factor of 0 would divide by zero below. A 1080 x 1920
  // screen and a size of 5 give a factor of 1.778 and half extents of about (2.81, 5).
  if (!(factor >= 1.0f)) factor = 1.0f;
  // The camera's size is half its view's height: the width follows the screen's shape.
  m_OrthographicSize = portrait ? engine::Vec2{size / factor, size} : engine::Vec2{size * factor, size};
}

void PlayerControllerOnNavMesh::EnableTouchController() {
  if (m_IsTouchControllerEnabled) return;
  m_IsTouchControllerEnabled = true;
  // After a quick disable and enable the old routine finds the flag true again and carries on; a
  // second one would push the destination twice per cycle.
  if (GetEngine().Routines().IsRunning(m_MovementRoutine)) return;
  m_MovementRoutine = StartRoutine(MovementRoutine());
}

void PlayerControllerOnNavMesh::DisableTouchController() {
  // Runs before the flag is cleared, so OnTouchUpEvent listeners still see the controller enabled,
  // and an EnableTouchController call from one of them changes nothing.
  if (m_IsTouchActive) OnTouchUp(Flat(m_TouchPosition));
  m_IsTouchControllerEnabled = false;
  m_IsTouchActive = false;
}

// Uses the target's position at the time of the call; following a moving target takes repeated
// calls. If either node is missing nothing happens.
void PlayerControllerOnNavMesh::LookAtTarget(engine::NodeRef t_LookAtTarget) {
  engine::SceneNode* character = m_PlayerTransformReference.Get();
  const engine::SceneNode* target = t_LookAtTarget.Get();
  if (character && target) engine::LookAt(*character, target->Position());
}

// Maps pixels to the camera's local units: 0 goes to minus the half extent, the middle to 0 and
// the full width or height to plus the half extent. With a half width of 2.81, pixel 810 of 1080
// gives u = 0.75 and x of about 1.41. An unmeasured axis falls back to the middle.
engine::Vec3 PlayerControllerOnNavMesh::GetTouchToScreenPoint(engine::Vec2 t_TouchPosition) const {
  const float u = m_ScreenResolution.x > 0.0f ? t_TouchPosition.x / m_ScreenResolution.x : 0.5f;
  const float v = m_ScreenResolution.y > 0.0f ? t_TouchPosition.y / m_ScreenResolution.y : 0.5f;
  return {m_OrthographicSize.x * (2.0f * u - 1.0f), m_OrthographicSize.y * (2.0f * v - 1.0f), m_ZCordPosition};
}

// Works in pixels, not camera units, since just the direction matters. Equal positions give a zero
// vector instead of a division by zero.
engine::Vec3 PlayerControllerOnNavMesh::GetDirectionalVector() const {
  const engine::Vec3 d = m_TouchPosition - m_PreviousPosition;
  const float m = d.Magnitude();
  return m > 0.0f ? d / m : engine::Vec3{};
}

void PlayerControllerOnNavMesh::OnUpdate() {
  if (!m_IsTouchControllerEnabled) return;
  const engine::Input* input = GetEngine().Service<engine::Input>();
  if (!input || input->Touches().empty()) return;
  // Further fingers are ignored; the joystick follows whichever touch is first in the list.
  const engine::Touch& touch = input->Touches()[0];
  switch (touch.phase) {
    case engine::TouchPhase::Began: OnTouchDown(touch.position); break;
    case engine::TouchPhase::Ended:
    // A cancelled touch ends the gesture like a lift, so the joystick and the walk do not go on
    // without a finger.
    case engine::TouchPhase::Canceled: OnTouchUp(touch.position); break;
    case engine::TouchPhase::Moved:
    case engine::TouchPhase::Stationary: OnTouch(touch.position); break;
  }
}

void PlayerControllerOnNavMesh::OnTouchDown(engine::Vec2 t_TouchPosition) {
  // The gesture starts where the finger lands: no step from where the last one ended.
  m_TouchDownPosition = {t_TouchPosition.x, t_TouchPosition.y, m_ZCordPosition};
  m_TouchPosition = m_TouchDownPosition;
  m_PreviousPosition = m_TouchDownPosition;
  if (engine::SceneNode* joystick = m_JoyesticTransformReference.Get()) {
    joystick->SetLocalPosition(GetTouchToScreenPoint(t_TouchPosition));
  }
  if (engine::SceneNode* knob = pointer.Get()) knob->SetLocalPosition({0.0f, 0.0f, m_ZCordPosition});
  engine::SceneObject* visuals = visualSetOfController.Get();
  if (showControllerOnTouch && visuals && !visuals->ActiveSelf()) visuals->SetActive(true);
  // Set before the routine check: a routine left from the last gesture that has not woken since
  // the lift reads true again and continues, so no second one is needed.
  m_IsJoyesticControlActive = true;
  if (!GetEngine().Routines().IsRunning(m_JoystickRoutine)) m_JoystickRoutine = StartRoutine(JoystickRoutine());
  // Wakes MovementRoutine from its wait, and is set before the event so that listeners already see
  // the touch as active.
  m_IsTouchActive = true;
  OnTouchDownEvent.Invoke();
}

void PlayerControllerOnNavMesh::OnTouch(engine::Vec2 t_TouchPosition) {
  // After landing at A, a move to B leaves A as the previous position, so the direction is A to B.
  // One more frame resting at B makes both positions B and the direction zero, which stops pushing
  // the destination.
  if (m_PreviousPosition != m_TouchPosition) m_PreviousPosition = m_TouchPosition;
  m_TouchPosition = {t_TouchPosition.x, t_TouchPosition.y, m_ZCordPosition};
}

void PlayerControllerOnNavMesh::OnTouchUp(engine::Vec2 t_TouchPosition) {
  m_TouchUpPosition = {t_TouchPosition.x, t_TouchPosition.y, m_ZCordPosition};
  engine::SceneObject* visuals = visualSetOfController.Get();
  if (showControllerOnTouch && visuals && visuals->ActiveSelf()) {
    if (engine::SceneNode* knob = pointer.Get()) knob->SetLocalPosition({});
    visuals->SetActive(false);
  }
  // Neither routine is stopped here. The joystick one ends when it next wakes, and the movement
  // one sends the agent to its own position after its current wait.
  m_IsJoyesticControlActive = false;
  m_IsTouchActive = false;
  OnTouchUpEvent.Invoke();
}

void PlayerControllerOnNavMesh::JoystickStep() {
  const engine::Vec3 t = GetTouchToScreenPoint(Flat(m_TouchPosition));
  const engine::SceneNode* joystick = m_JoyesticTransformReference.Get();
  // The base was placed through the same mapping when the finger landed, so the difference to it
  // is the finger's travel in camera units, with z cancelling out.
  const engine::Vec3 centre = joystick ? joystick->LocalPosition() : engine::Vec3{};
  const float d = engine::Vec3::Distance(centre, t);
  engine::SceneNode* knob = pointer.Get();
  float speed = 0.0f;
  if (d <= areaOfInnerBorderOutline) {
    if (knob) knob->SetLocalPosition({0.0f, 0.0f, m_ZCordPosition});
  } else if (d < areaOfOuterBorderOutline) {
    if (knob) knob->SetLocalPosition(t - centre);
    // With rings of 0.25 and 1, a distance of 0.625 gives (0.625 - 0.25) / 0.75 = 0.5; the default
    // linear curve and a maximum of 3.5 make that a speed of 1.75.
    speed = velocityCurve.Evaluate((d - areaOfInnerBorderOutline) / m_DifferenceInBoundary) * maxVelocity;
  } else {
    // Beyond the ring just the angle of the drag counts: the knob is held on the ring at that
    // angle however far the finger goes.
    const engine::Vec3 w = core::MathFunction::GetUnitVector(m_TouchDownPosition, m_TouchPosition);
    const float a = core::MathFunction::GetRotationInRadian({w.x, w.y});
    if (knob) {
      knob->SetLocalPosition({std::cos(a) * areaOfOuterBorderOutline, std::sin(a) * areaOfOuterBorderOutline, 0.0f});
    }
    speed = maxVelocity;
  }
  m_ModifiedVelocity = speed;
}

engine::FrameRoutine PlayerControllerOnNavMesh::JoystickRoutine() {
  while (true) {
    JoystickStep();
    co_await engine::EndOfFrame{};
    // Tested after the wait, so a gesture gets at least one step and a lifted finger gets no
    // further one. The last speed therefore remains in m_ModifiedVelocity until the next gesture.
    if (!m_IsJoyesticControlActive) break;
  }
}

void PlayerControllerOnNavMesh::SetAgentEnabled(bool enabled) {
  if (engine::NavAgent* agent = playerNavMeshReference.Get()) agent->SetEnabled(enabled);
}

engine::FrameRoutine PlayerControllerOnNavMesh::MovementRoutine() {
  SetAgentEnabled(true);
  while (true) {
    // The agent is switched off here rather than in DisableTouchController, so it stays enabled
    // until this routine next wakes.
    if (!m_IsTouchControllerEnabled) {
      SetAgentEnabled(false);
      break;
    }
    if (engine::NavAgent* agent = playerNavMeshReference.Get()) {
      const engine::Vec3 destination = agent->Destination();
      const engine::Vec3 g = GetDirectionalVector();
      // Logged when it changes: a resting or steady finger does not flood the console.
      if (g != m_LoggedDirection) {
        m_LoggedDirection = g;
        char text[96];
        std::snprintf(text, sizeof text, "Direction Vector : (%.2f, %.2f, %.2f)", g.x, g.y, g.z);
        engine::Log::Info(text);
      }
      // The step adds to the agent's current destination, not to its position. A finger movement
      // of (3, 4) pixels has the direction (0.6, 0.8), which takes a destination of (10, 0, 10) to
      // (10.6, 0, 10.8).
      agent->SetDestination({destination.x + g.x, destination.y, destination.z + g.y});
      agent->SetSpeed(m_ModifiedVelocity);
    }
    co_await engine::WaitSeconds{kMovementCycle};
    if (!m_IsTouchActive) {
      engine::NavAgent* agent = playerNavMeshReference.Get();
      const engine::SceneNode* character = m_PlayerTransformReference.Get();
      // The pushed destination may lie well ahead of the character; without this the agent would
      // keep walking to it after the lift.
      if (agent && character) agent->SetDestination(character->Position());
      // The disabled flag is part of the condition so that disabling with no finger down also
      // wakes the routine; otherwise it would stay parked here with the agent enabled.
      co_await engine::WaitUntil{[this] { return m_IsTouchActive || !m_IsTouchControllerEnabled; }};
    }
  }
}

}  // namespace com::orvane::gameplay
