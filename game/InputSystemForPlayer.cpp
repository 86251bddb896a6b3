/*
 * Turns drags into the local pitch and yaw of a camera node. OnCreate takes the starting angles,
 * OnFirstFrame sets the pixel scale and subscribes to TouchGM, and each OnTouch event then moves
 * rotX and rotY and writes them to the node. Drags do nothing until ActivateTouch is called, which
 * Gameplay does at the level start. After OnCreate the node is written from rotX and rotY and not
 * read back.
 */
#include "game/InputSystemForPlayer.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/object/SceneNode.h"
#include "engine/object/SingleInstance.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/TouchGM.h"

namespace {

// The node reports 0..360; the angle is taken within half a turn of the range's centre, so a camera
// pitched up by 5 reads -5 (not 355) in -10..20, and one at yaw 200 stays 200 in 150..250.
float NearestToRange(float angle, const com::orvane::core::RangeReference& range) {
  // In a range of -60..60 the centre is 0, so a reported 330 wraps to -30 and stays inside.
  // Clamped as 330 it would jump to 60 on the first drag.
  const float centre = 0.5f * (range.Min() + range.Max());
  return centre + engine::math::WrapAngle180(angle - centre);
}

}  // namespace

void InputSystemForPlayer::OnCreate() {
  engine::single_instance::FirstWinsForScene(Instance, *this);
  if (engine::SceneNode* camera = cameraTransformReference.Get()) {
    // Taken before any drag so that the first one continues from the scene's view. The angles are
    // not clamped here: a start outside its range moves to the edge on the first active drag.
    _initialLocalEulerAngle = camera->LocalEulerAngles();
    rotX = NearestToRange(_initialLocalEulerAngle.x, verticalLookingArea);
    rotY = NearestToRange(_initialLocalEulerAngle.y, horizontalLookingArea);
  }
}

void InputSystemForPlayer::OnFirstFrame() {
  const engine::Input* input = GetEngine().Service<engine::Input>();
  // A height of 1200 gives a scale of 1200 / 2400 / 1.1, about 0.45, half the 0.91 of a 2400-pixel
  // screen, so dragging over the same share of either screen turns the view equally.
  const float height = input ? static_cast<float>(input->ScreenHeight()) : 0.0f;
  // Without a screen (or a zero height) keep the reference scale rather than divide by zero later.
  if (height > 0.0f) standardizedPixelCount = height / referenceHeight_px / inputSpeedPremultiplier;
  OnLevelStarted();
}

// Looks for TouchGM once; one that appears later is picked up only when this is called again.
void InputSystemForPlayer::OnLevelStarted() {
  TouchGM* touch = TouchGM::Instance.Get();
  if (!touch) {
    engine::Log::Warning("InputSystemForPlayer: no TouchGM in the scene, touch look stays off");
    return;
  }
  touch->EnableTouchController();
  touch->OnTouchDown.Add(engine::Callback<engine::Vec3>::Bind(this, &InputSystemForPlayer::OnTouchDown));
  touch->OnTouch.Add(engine::Callback<engine::Vec3>::Bind(this, &InputSystemForPlayer::OnTouch));
  touch->OnTouchUp.Add(engine::Callback<engine::Vec3>::Bind(this, &InputSystemForPlayer::OnTouchUp));
}

void InputSystemForPlayer::OnLevelEnded() {
  TouchGM* touch = TouchGM::Instance.Get();
  if (!touch) return;
  // Each Remove names the same object and method as its Add in OnLevelStarted, so the two lists
  // must change together.
  touch->OnTouchDown.Remove(engine::Callback<engine::Vec3>::Bind(this, &InputSystemForPlayer::OnTouchDown));
  touch->OnTouch.Remove(engine::Callback<engine::Vec3>::Bind(this, &InputSystemForPlayer::OnTouch));
  touch->OnTouchUp.Remove(engine::Callback<engine::Vec3>::Bind(this, &InputSystemForPlayer::OnTouchUp));
  touch->DisableTouchController(false);
}

// Without this, the first OnTouch of a new drag would measure from where the last drag ended and
// the view would jump.
void InputSystemForPlayer::OnTouchDown(engine::Vec3 touchPosition) { _touchDownPosition = touchPosition; }

void InputSystemForPlayer::OnTouch(engine::Vec3 touchPosition) {
  if (!_isTouchActive) return;
  const float s = standardizedPixelCount;
  const engine::Vec3 d = _touchDownPosition;
  // At height 2400, with a delta of 0.02 s, velocity 5 and dir -1, step is -0.1. A move of +10
  // pixels in x gives -10 / 0.909 * -0.1, so yaw grows by 1.1 degrees; +10 in y lowers pitch by
  // 1.1, because rotX subtracts.
  const float step = GetEngine().GetTime().GameDelta() * lookAtVelocity * dir;
  rotX -= ((d.y - touchPosition.y) / s) * step;
  rotY += ((d.x - touchPosition.x) / s) * step;
  // Lower bound first: a value below Min becomes Min even when Min is above Max.
  rotY = engine::math::Clamp(rotY, horizontalLookingArea.Min(), horizontalLookingArea.Max());
  // The stored angles themselves are clamped, so a drag past the edge builds up no excess and
  // dragging back turns the view at once.
  rotX = engine::math::Clamp(rotX, verticalLookingArea.Min(), verticalLookingArea.Max());
  // Roll is written as 0, so a roll the camera started with is lost on the first active drag.
  if (engine::SceneNode* camera = cameraTransformReference.Get()) camera->SetLocalEulerAngles({rotX, rotY, 0.0f});
  // Left at the landing point, a finger held still away from it would keep turning the view.
  _touchDownPosition = touchPosition;
}

void InputSystemForPlayer::OnTouchUp(engine::Vec3) {}

namespace {

const engine::RegisterComponent<InputSystemForPlayer> kInputSystemForPlayerType{"InputSystemForPlayer", [](auto& t) {
  t.Field("cameraTransformReference", &InputSystemForPlayer::cameraTransformReference,
      "The camera node whose pitch and yaw the drag turns");
  t.Field("validTouchDistance", &InputSystemForPlayer::validTouchDistance, "Not read by the game");
  t.Field("lookAtVelocity", &InputSystemForPlayer::lookAtVelocity,
      "Turn speed: degrees per pixel dragged (on a 2400-pixel-high screen) per second of game time");
  t.Field("horizontalLookingArea", &InputSystemForPlayer::horizontalLookingArea,
      "The yaw range the camera stays in, in degrees");
  t.Field("verticalLookingArea", &InputSystemForPlayer::verticalLookingArea,
      "The pitch range the camera stays in, in degrees");
  t.Field("rotX", &InputSystemForPlayer::rotX, "The camera's pitch in degrees (set by the drag)");
  t.Field("rotY", &InputSystemForPlayer::rotY, "The camera's yaw in degrees (set by the drag)");
  t.Field("dir", &InputSystemForPlayer::dir,
      "Sign of the turn: 1 or -1 (the default); flips which way a drag turns the view");
  t.Method("ActivateTouch", &InputSystemForPlayer::ActivateTouch);
  t.Method("DeactivateTouch", &InputSystemForPlayer::DeactivateTouch);
  t.Method("OnLevelStarted", &InputSystemForPlayer::OnLevelStarted);
  t.Method("OnLevelEnded", &InputSystemForPlayer::OnLevelEnded);
}};

}  // namespace
