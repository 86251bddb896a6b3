/*
 * Drives an OnScreenJoystick with scripted touches and compares the direction it reports. A drag
 * is measured from the pad's centre and divided by its radius of 200, so 100 pixels read as 0.5;
 * the knob shows the same offset in pixels. Touches are queued for coming frames and take effect
 * when the engine runs those frames, so the tests queue first, then run, then read.
 */
#include "engine/ui/OnScreenJoystick.h"

#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "engine/ui/UIImage.h"

namespace engine {
namespace {

constexpr Vec2 kCentre{300, 300};  // a 400 x 400 pad: radius 200

// A pad with its knob as a child. The members are initialized in the order written, and stick and
// knob both use pad, so pad must stay above them.
struct JoystickScene : test::UiTestScene {
  SceneObject& pad = Box("joystick", kCentre, {400, 400});
  OnScreenJoystick& stick = pad.AddComponent<OnScreenJoystick>();
  SceneObject& knob = Element("handle", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {80, 80}, &pad);
  JoystickScene() {
    pad.AddComponent<UIImage>();
    knob.AddComponent<UIImage>();
    stick.handle = knob.GetComponent<UIRect>();
  }
  // Presses on the centre and drags by `offset` over 4 frames; the finger stays down.
  void Drag(Vec2 offset, int finger = 0) {
    // Queued from the next frame on; the five frames run below are the press and the four steps of
    // the drag.
    touches.Drag(NextFrame(), 4, kCentre, kCentre + offset, finger);
    engine.RunFrames(5);
  }
};

// One drag and the values expected after it; offset is in pixels from the centre, with y pointing
// up.
struct DragCase {
  const char* name;
  JoystickAxisOptions axes;
  bool snapX, snapY;
  float deadZone;
  Vec2 offset;
  float horizontal, vertical;
};

// Clamping keeps the direction: {300, 400} has length 500 and becomes 0.6, 0.8. The dead zone cuts
// without rescaling, so with 0.3 a drag of 40 (0.2) reads 0 and one of 80 still reads 0.4.
// Snapping drops an axis that is small beside the other: {-30, 100} gives x 0, while {60, 120}
// gives x 1.
TEST(OnScreenJoystick, ValuesFromADragWithItsAxisOptionsDeadZoneAndSnapping) {
  using A = JoystickAxisOptions;
  const DragCase cases[] = {
      {"half right", A::Both, false, false, 0, {100, 0}, 0.5f, 0},
      {"beyond the rim is clamped", A::Both, false, false, 0, {400, 0}, 1, 0},
      {"diagonal beyond the rim stays on the circle", A::Both, false, false, 0, {300, 400}, 0.6f, 0.8f},
      {"down left", A::Both, false, false, 0, {-50, -150}, -0.25f, -0.75f},
      {"horizontal only", A::Horizontal, false, false, 0, {100, 150}, 0.5f, 0},
      {"vertical only", A::Vertical, false, false, 0, {100, 150}, 0, 0.75f},
      {"inside the dead zone", A::Both, false, false, 0.3f, {40, 0}, 0, 0},
      {"past the dead zone", A::Both, false, false, 0.3f, {80, 0}, 0.4f, 0},
      {"snapped, mostly right", A::Both, true, true, 0, {100, 20}, 1, 0},
      {"snapped, diagonal", A::Both, true, true, 0, {100, 100}, 1, 1},
      {"snapped, mostly down", A::Both, true, true, 0, {-20, -100}, 0, -1},
      {"snapped, up and a little left", A::Both, true, true, 0, {-30, 100}, 0, 1},
      {"only x snapped", A::Both, true, false, 0, {60, 120}, 1, 0.6f},
      {"snapped on a single axis takes its sign", A::Horizontal, true, false, 0, {-10, 50}, -1, 0},
  };
  for (const DragCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new scene for each case, because Drag leaves the finger down and the joystick held.
    JoystickScene s;
    s.stick.axisOptions = c.axes;
    s.stick.snapX = c.snapX;
    s.stick.snapY = c.snapY;
    s.stick.deadZone = c.deadZone;
    s.Drag(c.offset);
    EXPECT_NEAR(s.stick.Horizontal(), c.horizontal, 1e-5f);
    EXPECT_NEAR(s.stick.Vertical(), c.vertical, 1e-5f);
  }
}

TEST(OnScreenJoystick, ReleaseReturnsToZeroAndTheKnobShowsTheOffset) {
  JoystickScene s;
  s.Drag({100, -60});
  EXPECT_TRUE(s.stick.IsHeld());
  const Vec2 shown = s.knob.GetComponent<UIRect>()->AnchoredPosition();
  EXPECT_NEAR(shown.x, 100, 1e-3f);
  EXPECT_NEAR(shown.y, -60, 1e-3f);
  // The pad's centre at 300 plus the offset of 100, so the knob also moves on the screen.
  EXPECT_NEAR(s.knob.GetComponent<UIRect>()->ScreenRect().Center().x, 400, 1e-3f);
  s.touches.Release(s.NextFrame());
  s.engine.RunFrame();
  EXPECT_EQ(s.stick.Direction(), (Vec2{0, 0}));
  EXPECT_FALSE(s.stick.IsHeld());
  EXPECT_EQ(s.knob.GetComponent<UIRect>()->AnchoredPosition(), (Vec2{0, 0}));
}

TEST(OnScreenJoystick, OnlyATouchThatBeganOnItDrivesIt) {
  JoystickScene s;
  // Begins outside the pad, then slides onto it.
  s.touches.Drag(s.NextFrame(), 4, {800, 300}, {350, 300});
  s.engine.RunFrames(5);
  // If the slide had been taken over, its end at x 350 would read 0.25.
  EXPECT_EQ(s.stick.Horizontal(), 0.0f);

  // A second finger on the pad does not take it from the first.
  JoystickScene t;
  t.Drag({100, 0}, 0);
  // Taking this finger would turn the vertical value into 0.75.
  t.touches.Drag(t.NextFrame(), 2, kCentre, kCentre + Vec2{0, 150}, 1);
  t.engine.RunFrames(3);
  EXPECT_NEAR(t.stick.Horizontal(), 0.5f, 1e-5f);
  EXPECT_EQ(t.stick.Vertical(), 0.0f);
}

TEST(OnScreenJoystick, AHiddenJoystickReadsZeroAndIgnoresTouches) {
  JoystickScene s;
  s.pad.SetActive(false);
  s.Drag({100, 0});
  EXPECT_EQ(s.stick.Horizontal(), 0.0f);
  // Ends the touch that began while the pad was hidden, so the next drag starts with a new press.
  s.touches.Release(s.NextFrame());
  s.engine.RunFrame();

  // Hidden while held: zero at once, and still zero when shown again until a new touch.
  s.pad.SetActive(true);
  s.Drag({0, 100});
  EXPECT_NEAR(s.stick.Vertical(), 0.5f, 1e-5f);
  s.pad.SetActive(false);
  // Read without running a frame, so hiding itself must reset the value.
  EXPECT_EQ(s.stick.Vertical(), 0.0f);
  s.pad.SetActive(true);
  // The same finger is still down; had the joystick kept it, this would read 0.9.
  s.touches.MoveTo(s.NextFrame(), kCentre + Vec2{0, 180});
  s.engine.RunFrame();
  EXPECT_EQ(s.stick.Vertical(), 0.0f);
}

}  // namespace
}  // namespace engine
