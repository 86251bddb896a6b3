#pragma once
// Drag look: the first touch's movement since the previous frame turns the camera node's pitch and
// yaw, scaled to a 2400-pixel reference screen height and kept within two designer ranges.

#include "core/RangeReference.h"
#include "engine/math/Vec3.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/object/NodeRef.h"

class InputSystemForPlayer final : public engine::ComponentOf<InputSystemForPlayer> {
 public:
  static inline engine::Ref<InputSystemForPlayer> Instance;

  static constexpr float inputSpeedPremultiplier = 1.1f;
  static constexpr float referenceHeight_px = 2400.0f;

  engine::NodeRef cameraTransformReference;
  float validTouchDistance = 1.0f;
  float lookAtVelocity = 5.0f;
  com::orvane::core::RangeReference horizontalLookingArea;
  com::orvane::core::RangeReference verticalLookingArea;
  float rotX = 0.0f;
  float rotY = 0.0f;
  float dir = -1.0f;

  void ActivateTouch() { _isTouchActive = true; }
  void DeactivateTouch() { _isTouchActive = false; }
  bool IsTouchActive() const { return _isTouchActive; }

  void OnLevelStarted();
  void OnLevelEnded();
  void OnTouchDown(engine::Vec3 touchPosition);
  void OnTouch(engine::Vec3 touchPosition);
  void OnTouchUp(engine::Vec3 touchPosition);

  void OnCreate() override;
  void OnFirstFrame() override;

 private:
  float standardizedPixelCount = 1.0f / inputSpeedPremultiplier;
  bool _isTouchActive = false;
  engine::Vec3 _initialLocalEulerAngle;
  engine::Vec3 _touchDownPosition;
};
