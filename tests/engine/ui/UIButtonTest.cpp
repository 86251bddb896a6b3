/*
 * Exercises UIButton from touch to callback. A click needs a press and a release on the same
 * button, which must be the topmost element there, interactable and still shown. It then calls two
 * separate lists, first the bindings in onClick and then the listeners added with AddListener. The
 * tests queue touches for coming frames, run those frames and read the names collected in
 * ButtonScene::clicks, which grows over a test unless a new scene is made.
 */
#include "engine/ui/UIButton.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/log/Log.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UILabel.h"

namespace engine {
namespace {

// Reads the touches directly in its every-frame hook, as touch-look components do.
struct TouchWatcher : ComponentOf<TouchWatcher> {
  // Entries are "frame:phase", with the phase as its enum number: "2:2" is a stationary touch in
  // frame 2.
  std::vector<std::string> seen;
  void OnUpdate() override {
    for (const Touch& t : GetEngine().Service<Input>()->Touches()) {
      seen.push_back(std::to_string(GetEngine().GetTime().FrameCount()) + ":" + std::to_string(static_cast<int>(t.phase)));
    }
  }
};

// Counts clicks; bindable from the button's editor list.
struct ClickCounter : ComponentOf<ClickCounter> {
  // Points to a list owned by the scene; it must be set before the first click, since Clicked uses
  // it unchecked.
  std::vector<std::string>* log = nullptr;
  std::string name;
  void Clicked() { log->push_back(name); }
};

// Makes buttons that add their own name to clicks when clicked, so the list shows which buttons
// fired and in what order.
struct ButtonScene : test::UiTestScene {
  std::vector<std::string> clicks;
  SceneObject& Button(const std::string& name, Vec2 centre, Vec2 size = {200, 100}, SceneObject* parent = nullptr) {
    SceneObject& o = Box(name, centre, size, parent);
    o.AddComponent<UIImage>();
    // The name is captured by copy, because the callback runs long after this function's reference
    // may have ended.
    o.AddComponent<UIButton>().AddListener(Callback<>::FromCallable([this, name] { clicks.push_back(name); }));
    return o;
  }
};

TEST(UIButton, ATapReachesItsListenersWhileAComponentStillSeesTheTouch) {
  ButtonScene s;
  SceneObject& start = s.Button("start", {540, 1200});
  TouchWatcher& watcher = s.engine.CreateObject("look").AddComponent<TouchWatcher>();
  ClickCounter& bound = s.engine.CreateObject("game").AddComponent<ClickCounter>();
  bound.log = &s.clicks;
  bound.name = "editor binding";
  start.GetComponent<UIButton>()->onClick.AddListener(Callback<>::Bind(&bound, &ClickCounter::Clicked));

  // Both calls see the same NextFrame(), so the press is in the first frame and the release in the
  // third. The second frame has no event and shows up as Stationary.
  s.touches.Press(s.NextFrame(), {540, 1200}).Release(s.NextFrame() + 2);
  s.engine.RunFrames(2);
  EXPECT_TRUE(s.clicks.empty());  // a press alone does not click
  EXPECT_TRUE(start.GetComponent<UIButton>()->IsPressed());
  s.engine.RunFrame();
  // The editor's bindings first, then the code listeners.
  EXPECT_EQ(s.clicks, (std::vector<std::string>{"editor binding", "start"}));
  EXPECT_FALSE(start.GetComponent<UIButton>()->IsPressed());
  EXPECT_EQ(watcher.seen, (std::vector<std::string>{"1:0", "2:2", "3:3"}));  // Began, Stationary, Ended
}

// One touch that presses, moves and then ends by a release or a cancel, with the outcome expected
// for a button centred on {540, 1200}.
struct TapCase {
  const char* name;
  Vec2 press, release;
  bool cancel;
  bool clicks;
};

// The button is 200 x 100, so it covers x 440 to 640 and y 1150 to 1250. The edge case presses one
// corner and releases at the opposite one; both still count as inside.
TEST(UIButton, ClicksOnlyWhenTheTouchBeginsAndEndsOnIt) {
  const TapCase cases[] = {
      {"on and on", {540, 1200}, {600, 1230}, false, true},
      {"on, slides off", {540, 1200}, {900, 1200}, false, false},
      {"off, slides on", {900, 1200}, {540, 1200}, false, false},
      {"on, canceled", {540, 1200}, {540, 1200}, true, false},
      {"on the edge", {440, 1150}, {640, 1250}, false, true},
  };
  for (const TapCase& c : cases) {
    SCOPED_TRACE(c.name);
    ButtonScene s;
    s.Button("b", {540, 1200});
    const uint64_t f = s.NextFrame();
    s.touches.Press(f, c.press).MoveTo(f + 1, c.release);
    if (c.cancel) {
      s.touches.Cancel(f + 2);
    } else {
      s.touches.Release(f + 2);
    }
    // One frame each for the press, the move and the end of the touch.
    s.engine.RunFrames(3);
    EXPECT_EQ(s.clicks.size(), c.clicks ? 1u : 0u);
  }
}

TEST(UIButton, TheTopmostElementTakesTheTouch) {
  ButtonScene s;
  s.Button("first", {540, 1200});
  s.Button("later sibling", {560, 1200});
  // x 550 lies in both buttons, which cover 440 to 640 and 460 to 660, so the drawing order has to
  // decide.
  s.touches.Tap(s.NextFrame(), {550, 1200});
  s.engine.RunFrames(2);
  EXPECT_EQ(s.clicks, (std::vector<std::string>{"later sibling"}));

  // A canvas with a higher sort order is on top even when created earlier than the other.
  ButtonScene t;
  // Set on the canvas that was created first, so creation order alone would give the opposite
  // winner.
  t.canvas.GetComponent<UICanvas>()->sortOrder = 5;
  t.Button("high canvas", {540, 1200});
  SceneObject& low = t.engine.CreateObject("low canvas");
  low.AddComponent<UICanvas>();
  t.Button("low canvas", {540, 1200}, {200, 100}, &low);
  t.touches.Tap(t.NextFrame(), {540, 1200});
  t.engine.RunFrames(2);
  EXPECT_EQ(t.clicks, (std::vector<std::string>{"high canvas"}));
}

TEST(UIButton, APanelOnTopBlocksUnlessItLetsTouchesThrough) {
  ButtonScene s;
  s.Button("b", {540, 1200});
  // Anchors from {0, 0} to {1, 1} with no extra size stretch the panel over the whole canvas, and
  // being created last puts it above the button.
  SceneObject& panel = s.Element("panel", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  UIImage& backdrop = panel.AddComponent<UIImage>();
  s.touches.Tap(s.NextFrame(), {540, 1200});
  s.engine.RunFrames(2);
  EXPECT_TRUE(s.clicks.empty());

  backdrop.raycastTarget = false;
  s.touches.Tap(s.NextFrame(), {540, 1200});
  s.engine.RunFrames(2);
  // The counts below rise by one for each tap that gets through, as the list is not cleared
  // between the steps.
  EXPECT_EQ(s.clicks.size(), 1u);

  backdrop.raycastTarget = true;
  panel.SetActive(false);  // a hidden panel takes nothing
  s.touches.Tap(s.NextFrame(), {540, 1200});
  s.engine.RunFrames(2);
  EXPECT_EQ(s.clicks.size(), 2u);

  panel.SetActive(true);
  panel.Node().SetLocalScale({0, 0, 1});  // nor does one scaled away to nothing
  s.touches.Tap(s.NextFrame(), {540, 1200});
  s.engine.RunFrames(2);
  EXPECT_EQ(s.clicks.size(), 3u);
}

TEST(UIButton, ATouchOnItsLabelClicksIt) {
  ButtonScene s;
  SceneObject& b = s.Button("collect", {540, 1200});
  SceneObject& text = s.Element("text", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, &b);
  // The label has to take touches for this test: it covers the button and has no handler, so the
  // touch must pass up to the button, its parent.
  text.AddComponent<UILabel>().raycastTarget = true;
  s.touches.Tap(s.NextFrame(), {500, 1210});
  s.engine.RunFrames(2);
  EXPECT_EQ(s.clicks, (std::vector<std::string>{"collect"}));
}

TEST(UIButton, ANonInteractableOrVanishedButtonDoesNotClick) {
  ButtonScene s;
  SceneObject& b = s.Button("b", {540, 1200});
  UIButton& button = *b.GetComponent<UIButton>();
  button.interactable = false;
  s.touches.Tap(s.NextFrame(), {540, 1200});
  s.engine.RunFrames(2);
  EXPECT_TRUE(s.clicks.empty());

  button.interactable = true;
  // The press is handled in the first frame run below; the release falls in the second, while the
  // button is hidden.
  s.touches.Press(s.NextFrame(), {540, 1200}).Release(s.NextFrame() + 1);
  s.engine.RunFrame();
  b.SetActive(false);  // hidden between press and release
  s.engine.RunFrame();
  b.SetActive(true);
  // A further frame after showing it again, to catch a click that was merely put off.
  s.engine.RunFrame();
  EXPECT_TRUE(s.clicks.empty());
  EXPECT_FALSE(button.IsPressed());
}

TEST(UIButton, RemoveAllListenersKeepsTheEditorBindings) {
  ButtonScene s;
  UIButton& button = *s.Button("b", {540, 1200}).GetComponent<UIButton>();
  ClickCounter& bound = s.engine.CreateObject("game").AddComponent<ClickCounter>();
  bound.log = &s.clicks;
  bound.name = "bound";
  button.onClick.AddListener(Callback<>::Bind(&bound, &ClickCounter::Clicked));
  // Bound to the same object and method as the onClick entry, so removing it also proves that
  // RemoveListener leaves the matching editor binding alone.
  const Callback<> extra = Callback<>::Bind(&bound, &ClickCounter::Clicked);
  button.AddListener(extra);
  EXPECT_TRUE(button.RemoveListener(extra));
  // The first call already took it out, so there is nothing left to remove and the result is
  // false.
  EXPECT_FALSE(button.RemoveListener(extra));
  // Takes away the listener that ButtonScene::Button added, so "b" is missing from the clicks
  // below.
  button.RemoveAllListeners();
  EXPECT_EQ(button.ListenerCount(), 0u);
  // Fires the callbacks directly, with no touch and no frame to run.
  button.Click();
  EXPECT_EQ(s.clicks, (std::vector<std::string>{"bound"}));
}

TEST(UIButton, AThrowingListenerIsLoggedAndTheFrameGoesOn) {
  ButtonScene s;
  UIButton& button = *s.Button("b", {540, 1200}).GetComponent<UIButton>();
  // Placed in onClick so that it runs before the button's own listener; "b" in the clicks then
  // shows that the call after the exception still took place.
  button.onClick.AddListener(Callback<>::FromCallable([] { throw std::runtime_error("boom"); }));
  LogCapture log;
  // LogCapture still receives the lines with console output off. The switch is shared by the whole
  // process, so it is turned on again after the frames.
  Log::SetConsoleEnabled(false);
  s.touches.Tap(s.NextFrame(), {540, 1200});
  s.engine.RunFrames(2);
  Log::SetConsoleEnabled(true);
  // The message names the object, the component and the event, followed by the exception's own
  // text.
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Exception in b.UIButton onClick: boom"));
  EXPECT_EQ(s.clicks, (std::vector<std::string>{"b"}));
}

}  // namespace
}  // namespace engine
