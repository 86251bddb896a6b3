/*
 * Turns one finger's drag into a two-axis value. OnPointerDown claims the finger; it and OnDrag
 * pass the position to Follow, which stores the limited push in input_ and moves the handle.
 * Release clears both on pointer up or disable. Snapping is applied on reading, so input_ keeps
 * the smooth value.
 */
#include "engine/ui/OnScreenJoystick.h"

#include <algorithm>
#include <cmath>

#include "engine/math/MathUtil.h"
#include "engine/object/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/UIRect.h"

namespace engine {

const RegisterEnum<JoystickAxisOptions> kJoystickAxisOptionsEnum{
    "JoystickAxisOptions",
    {{"Both", JoystickAxisOptions::Both}, {"Horizontal", JoystickAxisOptions::Horizontal},
     {"Vertical", JoystickAxisOptions::Vertical}}};

const RegisterComponent<OnScreenJoystick> kOnScreenJoystickType{"OnScreenJoystick", [](auto& t) {
  t.Field("handleRange", &OnScreenJoystick::handleRange,
      "Radius the handle moves in, as a share of half the rectangle's shorter side");
  t.Field("deadZone", &OnScreenJoystick::deadZone, "Pushes shorter than this share of the radius (0..1) read as 0");
  t.Field("axisOptions", &OnScreenJoystick::axisOptions, "Both axes, or only the horizontal or vertical one");
  t.Field("snapX", &OnScreenJoystick::snapX, "Report the horizontal value as -1, 0 or 1");
  t.Field("snapY", &OnScreenJoystick::snapY, "Report the vertical value as -1, 0 or 1");
  t.Field("handle", &OnScreenJoystick::handle, "The knob, anchored at the joystick's centre; moved to show the push");
}};

// input_ and finger_ are left out on purpose of the list and take their initial values. A new
// public setting must be added here by hand, or clones lose it.
OnScreenJoystick::OnScreenJoystick(const OnScreenJoystick& other)
    : ComponentOf(other),
      handleRange(other.handleRange),
      deadZone(other.deadZone),
      axisOptions(other.axisOptions),
      snapX(other.snapX),
      snapY(other.snapY),
      handle(other.handle) {}

float OnScreenJoystick::Horizontal() const {
  if (!IsActiveAndEnabled()) return 0.0f;
  return snapX ? Snap(input_.x, true) : input_.x;
}

float OnScreenJoystick::Vertical() const {
  if (!IsActiveAndEnabled()) return 0.0f;
  return snapY ? Snap(input_.y, false) : input_.y;
}

void OnScreenJoystick::OnPointerDown(const PointerEvent& e) {
  if (finger_ >= 0) return;  // already held by another finger
  finger_ = e.fingerId;
  Follow(e.position);
}

void OnScreenJoystick::OnDrag(const PointerEvent& e) {
  if (e.fingerId == finger_) Follow(e.position);
}

void OnScreenJoystick::OnPointerUp(const PointerEvent& e) {
  if (e.fingerId == finger_) Release();
}

void OnScreenJoystick::Follow(Vec2 screenPoint) {
  const UIRect* rect = Object().GetComponent<UIRect>();
  if (!rect) return;
  const UILayout layout = rect->Layout();
  const PixelRect r = layout.Rect();
  // On a 200 by 100 pixel rectangle with handleRange 1 the radius is 50: a push of 30 pixels to
  // the right gives 0.6, and one of 80 is cut to 1.
  const float radius = std::min(r.Width(), r.Height()) * 0.5f * handleRange;
  // The negated test also catches NaN, and it keeps a zero radius out of the division below.
  if (!(radius > 0.0f)) {
    input_ = {};
    return;
  }
  Vec2 v = (screenPoint - r.Center()) / radius;
  // The unused axis goes before the length is measured, so movement along it counts neither toward
  // the dead zone nor toward the limit of 1.
  if (axisOptions == JoystickAxisOptions::Horizontal) v.y = 0.0f;
  if (axisOptions == JoystickAxisOptions::Vertical) v.x = 0.0f;
  const float m = v.Magnitude();
  if (m < deadZone) {
    v = {};
  } else if (m > 1.0f) {
    v = v / m;
  }
  input_ = v;
  // v is a share of the radius, so it is scaled again by the radius in layout units, which the
  // handle's anchored position takes, not by the one used for the screen point.
  const float layoutRadius = std::min(layout.size.x, layout.size.y) * 0.5f * handleRange;
  PlaceHandle(v * layoutRadius);
}

void OnScreenJoystick::Release() {
  finger_ = -1;
  input_ = {};
  PlaceHandle({});
}

void OnScreenJoystick::PlaceHandle(Vec2 offsetLayout) {
  if (UIRect* h = handle.Get()) h->SetAnchoredPosition(offsetLayout);
}

// The value must be the matching component of input_; the zero test then also keeps a centred
// stick out of the division. An input of (0.3, 0.9) lies about 18 degrees from straight up, so
// horizontal snaps to 0 and vertical to 1.
float OnScreenJoystick::Snap(float value, bool horizontal) const {
  if (value == 0.0f) return 0.0f;
  const float sign = value > 0.0f ? 1.0f : -1.0f;
  if (axisOptions != JoystickAxisOptions::Both) return sign;
  // Angle of the push from straight up, 0..180 degrees.
  const float angle = std::acos(math::Clamp(input_.y / input_.Magnitude(), -1.0f, 1.0f)) * math::kRadToDeg;
  if (horizontal) return (angle < 22.5f || angle > 157.5f) ? 0.0f : sign;
  return (angle > 67.5f && angle < 112.5f) ? 0.0f : sign;
}

}  // namespace engine
