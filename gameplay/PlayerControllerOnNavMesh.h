#pragma once
// Walks a character on the nav mesh with a floating joystick. Where the finger lands, the
// joystick's base (the visual set, a child of an orthographic overlay camera, in that camera's local
// units) is placed and shown; the knob follows the finger within the outer ring and the speed grows
// from 0 at the inner ring to `maxVelocity` at the outer one along `velocityCurve`. Each cycle the
// direction of the finger's latest movement pushes the agent's destination one unit along (screen
// x to world x, screen y to world z); lifting the finger stops the character where it stands.
//
// The screen maps onto the camera's view: in portrait (width <= height) the half extents are
// (size / f, size), in landscape (size x f, size), f being the long side over the short one, so the
// base lands under the finger either way. Without a device profile it logs once and takes the
// screen as portrait.

#include "engine/callback/EventList.h"
#include "engine/camera/Camera.h"
#include "engine/curve/Curve.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/navigation/NavAgent.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/object/NodeRef.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteDrawer.h"
#include "engine/routine/FrameRoutine.h"

namespace com::orvane::gameplay {

class PlayerControllerOnNavMesh final : public engine::ComponentOf<PlayerControllerOnNavMesh> {
 public:
  // Editor values.
  engine::Ref<engine::NavAgent> playerNavMeshReference;
  float maxVelocity = 3.5f;
  engine::Curve velocityCurve = engine::Curve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  bool showControllerOnTouch = true;
  engine::Ref<engine::Camera> orthographicCamera;
  engine::Ref<engine::SceneObject> visualSetOfController;
  float areaOfOuterBorderOutline = 1.0f;  // 0 to 5
  engine::Ref<engine::Sprite> outerBorderOutlineImage;
  engine::Ref<engine::SpriteDrawer> outerBorderOutlineSR;
  float areaOfInnerBorderOutline = 0.25f;  // 0 to 5, at most the outer radius
  engine::Ref<engine::Sprite> innerBorderOutlineImage;
  engine::Ref<engine::SpriteDrawer> innerBorderOutlineSR;
  engine::NodeRef pointer;
  engine::Ref<engine::Sprite> pointerImage;
  engine::Ref<engine::SpriteDrawer> pointerSR;
  engine::EventList<> OnTouchDownEvent;
  engine::EventList<> OnTouchUpEvent;

  float m_ZCordPosition = 1.0f;
  bool m_IsTouchControllerEnabled = false;
  bool m_IsTouchActive = false;
  engine::Vec3 m_PreviousPosition;
  engine::Vec3 m_TouchDownPosition;
  engine::Vec3 m_TouchPosition;
  engine::Vec3 m_TouchUpPosition;
  engine::NodeRef m_JoyesticTransformReference;
  bool m_IsJoyesticControlEnable = true;
  bool m_IsJoyesticControlActive = false;
  float m_ModifiedVelocity = 0.0f;
  float m_DifferenceInBoundary = 0.0f;
  engine::Vec2 m_OrthographicSize;
  engine::Vec2 m_ScreenResolution;
  engine::NodeRef m_PlayerTransformReference;

  // Enabling while a movement routine still runs (a disable it has not seen yet) starts none.
  void EnableTouchController();
  // A touch that is down ends as if lifted; the movement routine then disables the agent.
  void DisableTouchController();
  bool IsTouchControllerEnabled() const { return m_IsTouchControllerEnabled; }
  bool IsTouchActive() const { return m_IsTouchActive; }
  float GetPlayerMovementSpeed() const { return m_ModifiedVelocity; }
  void LookAtTarget(engine::NodeRef t_LookAtTarget);
  engine::Vec3 GetTouchToScreenPoint(engine::Vec2 t_TouchPosition) const;
  engine::Vec3 GetDirectionalVector() const;

  void OnTouchDown(engine::Vec2 t_TouchPosition);
  void OnTouch(engine::Vec2 t_TouchPosition);
  void OnTouchUp(engine::Vec2 t_TouchPosition);

  // Takes the screen and the camera's view again (after a rotation or a new screen size).
  void MeasureScreen();

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnUpdate() override;

 private:
  engine::FrameRoutine JoystickRoutine();
  engine::FrameRoutine MovementRoutine();
  void JoystickStep();
  void SetAgentEnabled(bool enabled);

  engine::RoutineId m_JoystickRoutine;
  engine::RoutineId m_MovementRoutine;
  engine::Vec3 m_LoggedDirection{1e30f, 0.0f, 0.0f};
};

}  // namespace com::orvane::gameplay
