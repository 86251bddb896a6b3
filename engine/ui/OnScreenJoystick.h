#pragma once
// The on-screen joystick control. A touch that begins on its rectangle takes it: the handle follows
// the finger within a circle of radius handleRange x half the rectangle's shorter side, and the
// values are the handle's offset over that radius, each -1..1 and together within the unit circle.
// Within `deadZone` of the centre the values are 0; only the taking finger drives it, and its end
// puts the values back to 0. `axisOptions` keeps one axis only; snapX / snapY report that axis as
// -1, 0 or 1: with both axes in use a push snaps into one of eight directions (a push within 22.5
// degrees of vertical has no horizontal part, and likewise), with one axis, to its sign.
// An inactive or disabled joystick reads 0 and takes no touches.

#include "engine/math/Vec2.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/ui/PointerHandler.h"

namespace engine {

class UIRect;

enum class JoystickAxisOptions { Both, Horizontal, Vertical };

class OnScreenJoystick final : public ComponentOf<OnScreenJoystick>, public PointerHandler {
 public:
  float handleRange = 1.0f;
  float deadZone = 0.0f;
  JoystickAxisOptions axisOptions = JoystickAxisOptions::Both;
  bool snapX = false;
  bool snapY = false;
  // The knob, anchored at the joystick's centre: its anchored position shows the offset.
  Ref<UIRect> handle;

  OnScreenJoystick() = default;
  // A copy (a clone) starts released.
  OnScreenJoystick(const OnScreenJoystick& other);

  // As the control reports them, snapping applied.
  float Horizontal() const;
  float Vertical() const;
  Vec2 Direction() const { return {Horizontal(), Vertical()}; }
  // The handle's offset over the radius, before snapping.
  Vec2 RawInput() const { return IsActiveAndEnabled() ? input_ : Vec2{}; }
  bool IsHeld() const { return finger_ >= 0 && IsActiveAndEnabled(); }

  void OnPointerDown(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnPointerUp(const PointerEvent& e) override;
  void OnDisable() override { Release(); }

 private:
  void Follow(Vec2 screenPoint);
  void Release();
  float Snap(float value, bool horizontal) const;
  void PlaceHandle(Vec2 offsetLayout);

  Vec2 input_;
  int finger_ = -1;
};

}  // namespace engine
