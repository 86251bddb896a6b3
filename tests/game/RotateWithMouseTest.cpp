/*
 * Plays a scripted press, drag, release and further move into the input system and checks that the
 * node's pitch and yaw follow the drag alone.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedTouchSource.h"
#include "engine/math/MathUtil.h"
#include "game/RotateWithMouse.h"

namespace {

using engine::math::WrapAngle180;

TEST(RotateWithMouse, TurnsByThePointerAxesOnlyWhileHeld) {
  engine::Engine engine;
  engine::Input& input = engine::Input::Install(engine);
  auto& script = input.UseSource<engine::ScriptedTouchSource>();
  engine::SceneObject& o = engine.CreateObject("model");
  o.AddComponent<RotateWithMouse>();
  // Axes are 0.1 per pixel: +20 px x is "Mouse X" 2, +10 px y is "Mouse Y" 1; Speed 5.
  script.Press(1, {100, 100}).MoveTo(2, {120, 110}).Release(3).MoveTo(4, {300, 300});
  engine.RunFrames(2);
  // Pitch is -(1 * 5), as the vertical axis is applied with its sign reversed; yaw is 2 * 5.
  EXPECT_NEAR(WrapAngle180(o.Node().EulerAngles().x), -5.0f, 1e-3f);
  EXPECT_NEAR(WrapAngle180(o.Node().EulerAngles().y), 10.0f, 1e-3f);
  // The 180 px move after the release would add 90 degrees of yaw if it counted.
  engine.RunFrames(3);
  EXPECT_NEAR(WrapAngle180(o.Node().EulerAngles().y), 10.0f, 1e-3f);
}

}  // namespace
