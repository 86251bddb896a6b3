/*
 * Checks which PointerHandler receives a touch and what it is told. A touch belongs to the element
 * it began on until it is lifted or canceled, wherever the finger moves; an element without a
 * handler passes it to the nearest ancestor that has one. The tests script the touches by frame
 * number, run the engine, and compare a recorded list of events or the element's final position.
 */
#include "engine/ui/PointerHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/ui/UIImage.h"

namespace engine {
namespace {

// Follows the finger while it drags, as the game's drag-able UI does.
struct Dragger : ComponentOf<Dragger>, PointerHandler {
  bool dragging = false;
  void OnPointerDown(const PointerEvent&) override { dragging = true; }
  void OnPointerUp(const PointerEvent&) override { dragging = false; }
  // Reads the finger's position from Input in every frame, so the down and up events are needed
  // just to start and stop the movement.
  void OnUpdate() override {
    if (!dragging) return;
    const Vec2 p = GetEngine().Service<Input>()->PointerPosition();
    Node().SetPosition({p.x, p.y, 0});
  }
};

// Turns each event into one line of text, so a test can compare order, finger, position and
// cancellation in a single check.
struct Recorder : ComponentOf<Recorder>, PointerHandler {
  std::vector<std::string> events;
  void Note(const char* what, const PointerEvent& e) {
    // Positions are cut to whole pixels. A canceled release reads "up 4 (610,210) canceled".
    events.push_back(std::string(what) + " " + std::to_string(e.fingerId) + " (" + std::to_string(int(e.position.x)) +
                     "," + std::to_string(int(e.position.y)) + ")" + (e.canceled ? " canceled" : ""));
  }
  void OnPointerDown(const PointerEvent& e) override { Note("down", e); }
  void OnDrag(const PointerEvent& e) override { Note("drag", e); }
  void OnPointerUp(const PointerEvent& e) override { Note("up", e); }
};

TEST(PointerHandler, ADraggedElementFollowsTheFingerAndStaysWhereItIsLeft) {
  test::UiTestScene s;
  SceneObject& card = s.Box("card", {200, 200}, {100, 100});
  card.AddComponent<UIImage>();
  card.AddComponent<Dragger>();
  // Pressed 10 pixels off the centre in both directions. Dragger sets the card's position to the
  // finger's and keeps no grab offset, so the card ends centred on {510, 790}.
  s.touches.Drag(s.NextFrame(), 3, {210, 190}, {510, 790});
  s.touches.Release(s.NextFrame() + 4);
  s.engine.RunFrames(4);
  EXPECT_EQ(card.Node().Position(), (Vec3{510, 790, 0}));
  EXPECT_EQ(card.GetComponent<UIRect>()->ScreenRect().Center(), (Vec2{510, 790}));
  // The release was queued for this fifth frame; the check above ran while the finger was still
  // down.
  s.engine.RunFrame();
  s.touches.MoveTo(s.NextFrame(), {900, 900});  // lifted: no longer drags
  s.engine.RunFrames(2);
  EXPECT_EQ(card.GetComponent<UIRect>()->ScreenRect().Center(), (Vec2{510, 790}));
}

TEST(PointerHandler, TheTouchThatBeganOnItIsDeliveredWhereverTheFingerGoes) {
  test::UiTestScene s;
  SceneObject& a = s.Box("a", {200, 200}, {100, 100});
  Recorder& ra = a.AddComponent<Recorder>();
  SceneObject& b = s.Box("b", {600, 200}, {100, 100});
  Recorder& rb = b.AddComponent<Recorder>();
  const uint64_t f = s.NextFrame();
  // Finger 0 moves onto "b" in the same frame in which finger 4 presses there. "b" must still
  // report finger 4 alone, and "a" gets the release although the finger is outside it.
  s.touches.Press(f, {200, 200}, 0).MoveTo(f + 1, {600, 200}, 0).Release(f + 2, 0);
  s.touches.Press(f + 1, {610, 210}, 4).Cancel(f + 3, 4);
  s.engine.RunFrames(4);
  EXPECT_EQ(ra.events, (std::vector<std::string>{"down 0 (200,200)", "drag 0 (600,200)", "up 0 (600,200)"}));
  EXPECT_EQ(rb.events, (std::vector<std::string>{"down 4 (610,210)", "up 4 (610,210) canceled"}));
}

TEST(PointerHandler, ATouchOnAChildWithoutAHandlerGoesToTheNearestAncestorWithOne) {
  test::UiTestScene s;
  SceneObject& panel = s.Box("panel", {500, 500}, {400, 400});
  Recorder& r = panel.AddComponent<Recorder>();
  // Positions inside a parent count from its lower left corner: the panel starts at 300, so the
  // icon's centre is at 400 on the screen.
  SceneObject& icon = s.Box("icon", {100, 100}, {50, 50}, &panel);
  icon.AddComponent<UIImage>();
  s.touches.Tap(s.NextFrame(), {400, 400});  // on the icon
  s.engine.RunFrames(2);
  EXPECT_EQ(r.events, (std::vector<std::string>{"down 0 (400,400)", "up 0 (400,400)"}));
  // The answer lasts as long as the touch; this finger has been lifted.
  EXPECT_FALSE(s.ui.IsFingerOnUi(0));
}

TEST(PointerHandler, UiKnowsWhichFingersBeganOnIt) {
  test::UiTestScene s;
  s.Box("pad", {200, 200}, {100, 100}).AddComponent<UIImage>();
  // Both presses fall in the same frame, as NextFrame() does not change until the engine runs.
  s.touches.Press(s.NextFrame(), {200, 200}, 0).Press(s.NextFrame(), {900, 1500}, 1);
  s.engine.RunFrame();
  EXPECT_TRUE(s.ui.IsFingerOnUi(0));
  EXPECT_FALSE(s.ui.IsFingerOnUi(1));
  EXPECT_TRUE(s.ui.IsOverUi({220, 180}));
  EXPECT_FALSE(s.ui.IsOverUi({900, 1500}));
}

}  // namespace
}  // namespace engine
