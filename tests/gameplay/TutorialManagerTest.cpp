/*
 * Drives a TutorialManager with scripted touches and checks when a tutorial appears, what
 * completes it and what is stored about it. Each test builds a TutorialScene, sets up its
 * tutorials and calls StartTutorial, in all but one test after a first frame; further frames then
 * carry the tutorial through its delay until it reads input. Swipe and Tap schedule touches for
 * coming frames and run the engine past them, so results can be read straight afterwards from the
 * scene's counters, its log and its settings store.
 */
#include "gameplay/TutorialManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TutorialTestScene.h"
#include "engine/ui/UILabel.h"

namespace com::orvane::gameplay {
namespace {

using test::TutorialScene;

// The warning expected when a completed tutorial is started again without a reset.
constexpr const char* kCompleted = "You have already completed the tutorial, please reset to see it again";

// One swipe and its expected outcome: a swipe that does not complete must leave the end event
// unraised and nothing stored.
struct SwipeCase {
  engine::Vec2 direction;
  float dx, dy;  // world units
  bool completes;
};

TEST(TutorialManager, SwipeNeedsOnePointFiveAcrossAndPointFourFiveUpOrDownBySignOnly) {
  // Each limit is tried from both sides: at 128 pixels per unit, 1.51 units is about 193 pixels
  // and completes, while 1.49 is about 191 and does not. An axis whose direction is 0 is not
  // measured, so (1, 0) accepts a drop of 2 units; with (1, 1) both limits must be met by the same
  // swipe.
  const std::vector<SwipeCase> cases = {
      {{1, 0}, 1.51f, 0.0f, true},     {{1, 0}, 1.49f, 0.0f, false},   {{1, 0}, 1.6f, -2.0f, true},
      {{1, 0}, -1.6f, 0.0f, false},    {{-1, 0}, -1.51f, 0.3f, true},  {{-1, 0}, -1.49f, 0.0f, false},
      {{-1, 0}, 1.6f, 0.0f, false},    {{0, 1}, 0.0f, 0.46f, true},    {{0, 1}, 0.0f, 0.44f, false},
      {{0, 1}, -2.0f, 0.5f, true},     {{0, -1}, 0.0f, -0.46f, true},  {{0, -1}, 0.0f, -0.44f, false},
      {{0, -1}, 0.0f, 0.6f, false},    {{1, 1}, 1.51f, 0.46f, true},   {{1, 1}, 1.51f, 0.44f, false},
      {{1, 1}, 1.49f, 0.46f, false},   {{0.1f, -7}, 1.51f, -0.46f, true},  // only the signs count
  };
  for (const SwipeCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "direction (" << c.direction.x << ", " << c.direction.y << "), swipe (" << c.dx
                                    << ", " << c.dy << ")");
    // A new scene for each case, because a stored completion would stop the next start.
    TutorialScene s;
    TutorialManager& tm = s.OneTutorial(c.direction);
    s.engine.RunFrame();
    tm.StartTutorial("Swipe");
    s.engine.RunFrames(2);
    ASSERT_TRUE(tm.IsTracingUserInput());
    s.Swipe(c.dx, c.dy);
    EXPECT_EQ(s.ends, c.completes ? 1 : 0);
    // The key joins the tutorial's name and its index, and Stored gives -1 for a key that was
    // never written.
    EXPECT_EQ(s.Stored("TRACE_ID_FOR_COMPLETE_Swipe(0)"), c.completes ? 1 : -1);
  }
}

TEST(TutorialManager, APerspectiveCameraMeasuresSwipesAsOneOfItsOrthographicSize) {
  // Measured at the camera's own position every swipe would be (0, 0) and never complete.
  for (const SwipeCase& c : {SwipeCase{{1, 0}, 1.51f, 0.0f, true}, SwipeCase{{1, 0}, 1.49f, 0.0f, false},
                             SwipeCase{{0, -1}, 0.0f, -0.46f, true}, SwipeCase{{0, -1}, 0.0f, -0.44f, false}}) {
    SCOPED_TRACE(testing::Message() << "swipe (" << c.dx << ", " << c.dy << ")");
    TutorialScene s;
    // orthographicSize stays at 4, so 128 pixels still count as one unit and the limits are the
    // same as under the orthographic camera.
    s.camera->orthographic = false;
    TutorialManager& tm = s.OneTutorial(c.direction);
    s.engine.RunFrame();
    tm.StartTutorial("Swipe");
    s.engine.RunFrames(2);
    s.Swipe(c.dx, c.dy);
    EXPECT_EQ(s.ends, c.completes ? 1 : 0);
  }
}

TEST(TutorialManager, AShortSwipeKeepsItWaitingAndItCompletesExactlyOnce) {
  TutorialScene s;
  TutorialManager& tm = s.OneTutorial({1, 0});
  s.engine.RunFrame();
  tm.StartTutorial(0);
  s.engine.RunFrame();
  s.Swipe(1.0f, 0.0f);
  // The finger is already up again here, so a swipe that fell short does not end the wait; the
  // next one is measured on its own.
  EXPECT_TRUE(tm.IsTracingUserInput());
  EXPECT_EQ(s.ends, 0);
  s.Swipe(2.0f, 0.0f);
  EXPECT_EQ(s.starts, 1);
  EXPECT_EQ(s.ends, 1);
  EXPECT_FALSE(tm.IsTutorialRunning());
  // Both a long swipe and a tap follow the completion, to show that later touches do not raise the
  // end event again.
  s.Swipe(2.0f, 0.0f);
  s.Tap();
  EXPECT_EQ(s.ends, 1);

  tm.StartTutorial(0);
  EXPECT_TRUE(s.log.Contains(engine::LogLevel::Warning, kCompleted));
  // The frames give a wrongly accepted start time to show up in the start counter.
  s.engine.RunFrames(3);
  EXPECT_EQ(s.starts, 1);
  EXPECT_EQ(s.Stored("TRACE_ID_FOR_COMPLETE_Swipe(0)"), 1);
}

TEST(TutorialManager, TapTutorialTakesTheFirstTouchAfterItAppeared) {
  TutorialScene s;
  // A zero direction makes it a tap tutorial. Its delay of 0.5 s is 30 frames at 60 a second, and
  // the early tap below already uses three of them.
  TutorialManager& tm = s.OneTutorial({0, 0}, false, 0.5f);
  s.engine.RunFrame();
  tm.StartTutorial(0);
  s.Tap();  // during the delay: not an answer
  EXPECT_EQ(s.starts, 0);
  s.engine.RunFrames(30);
  EXPECT_EQ(s.starts, 1);
  EXPECT_EQ(s.ends, 0);
  // Any touch that begins completes it, here the start of a swipe the wrong way.
  s.Swipe(-3.0f, 0.0f);
  EXPECT_TRUE(s.log.Contains(engine::LogLevel::Info, "Complete By Tap"));
  EXPECT_EQ(s.ends, 1);
}

TEST(TutorialManager, CallbackTutorialIgnoresTouchesAndOtherIndices) {
  TutorialScene s;
  TutorialManager& tm = s.Manager([](TutorialManager& m) {
    m.tutorial.resize(2);
    m.tutorial[0].name = "Other";
    m.tutorial[1].name = "Fight";
    m.tutorial[1].breakByCallback = true;
    // The direction is set on purpose: breakByCallback must win over it, so that even a swipe of 3
    // units to the right changes nothing.
    m.tutorial[1].swipeDirection = {1, 0};
  });
  s.engine.RunFrame();
  tm.StartTutorial("Fight");
  s.engine.RunFrame();
  s.Tap();
  s.Swipe(3.0f, 0.0f);
  // Index 0 is a valid tutorial but not the running one, so the call must neither end "Fight" nor
  // log a break.
  tm.CompleteTutorialByCallback(0);
  s.engine.RunFrames(2);
  EXPECT_EQ(s.ends, 0);
  EXPECT_FALSE(s.log.Contains(engine::LogLevel::Info, "Breaked By Callback"));
  tm.CompleteTutorialByCallback(1);
  s.engine.RunFrames(2);
  EXPECT_TRUE(s.log.Contains(engine::LogLevel::Info, "Breaked By Callback"));
  EXPECT_EQ(s.ends, 1);
  EXPECT_EQ(s.Stored("TRACE_ID_FOR_COMPLETE_Fight(1)"), 1);
}

TEST(TutorialManager, ShowsItsTextAndSwitchesItsObjectsWhileItRuns) {
  TutorialScene s;
  engine::SceneObject& arrow = s.engine.CreateObject("Arrow");
  engine::SceneObject& menu = s.engine.CreateObject("Menu");
  arrow.SetActive(false);
  engine::UILabel& text = s.engine.CreateObject("Text").AddComponent<engine::UILabel>();
  TutorialManager& tm = s.Manager([&](TutorialManager& m) {
    Tutorial t;
    t.name = "Look";
    // 0.25 s is 15 frames: the checks after 5 frames fall inside the delay, those after 20 frames
    // beyond it.
    t.initialDelay = 0.25f;
    t.tutorialText = "Swipe to look";
    t.tutorialTextReference = &text;
    t.activeObject = {&arrow};
    t.deactiveObject = {&menu};
    t.swipeDirection = {0, 1};
    m.tutorial.push_back(std::move(t));
  });
  s.engine.RunFrame();
  tm.StartTutorial(0);
  s.engine.RunFrames(5);
  EXPECT_FALSE(arrow.ActiveSelf());  // still waiting its delay
  EXPECT_EQ(text.text, "");
  s.engine.RunFrames(15);
  EXPECT_TRUE(arrow.ActiveSelf());
  EXPECT_FALSE(menu.ActiveSelf());
  EXPECT_EQ(text.text, "Swipe to look");
  s.Swipe(0.0f, 1.0f);
  // Completion undoes both switches, putting the objects back as they were before the tutorial
  // appeared.
  EXPECT_FALSE(arrow.ActiveSelf());
  EXPECT_TRUE(menu.ActiveSelf());
}

TEST(TutorialManager, BadNamesAndIndicesAreLoggedAndResetLetsItRunAgain) {
  TutorialScene s;
  TutorialManager& tm = s.OneTutorial({0, 0});
  s.engine.RunFrame();
  tm.StartTutorial("swipe");  // names compare exactly
  tm.ResetTutorial("Nope");
  // One line comes from StartTutorial and one from ResetTutorial; both look the name up and
  // neither goes on without a match.
  EXPECT_EQ(s.log.Count("Invalid Tutorial Name"), 2);
  tm.StartTutorial(1);
  tm.StartTutorial(-1);
  tm.ResetTutorial(1);
  EXPECT_EQ(s.log.Count("Invalid Tutorial Index"), 3);
  EXPECT_FALSE(tm.IsTutorialRunning());

  for (int round = 0; round < 2; ++round) {
    tm.StartTutorial(0);
    s.engine.RunFrame();
    s.Tap();
    EXPECT_EQ(s.ends, round + 1);
    // Only the first round resets, since the second start needs it; the second completion is left
    // for ResetAllTutorial to clear.
    if (round == 0) tm.ResetTutorial("Swipe");
  }
  tm.ResetAllTutorial();
  // A reset writes 0 and does not delete the key, which would read as -1 here.
  EXPECT_EQ(s.Stored("TRACE_ID_FOR_COMPLETE_Swipe(0)"), 0);
}

TEST(TutorialManager, ASecondStartWhileOneRunsIsRefused) {
  TutorialScene s;
  TutorialManager& tm = s.Manager([](TutorialManager& m) {
    m.tutorial.resize(2);
    m.tutorial[0].name = "First";
    m.tutorial[0].initialDelay = 0.5f;
    m.tutorial[1].name = "Second";
  });
  s.engine.RunFrame();
  tm.StartTutorial("First");
  tm.StartTutorial("Second");  // while the first waits its delay
  // 40 frames outlast the 30 of the delay, so the next attempt meets a tutorial that is on screen
  // and no longer waiting to appear.
  s.engine.RunFrames(40);
  tm.StartTutorial("Second");  // while it waits for its tap
  EXPECT_EQ(s.log.Count("A tutorial is already running; \"Second\" was not started"), 2);
  EXPECT_EQ(tm.CurrentTutorialIndex(), 0);
  s.Tap();
  EXPECT_EQ(s.ends, 1);
  EXPECT_EQ(s.Stored("TRACE_ID_FOR_COMPLETE_First(0)"), 1);
  // A refused start leaves no trace in the store and is not queued: "Second" has to be started
  // again below.
  EXPECT_EQ(s.Stored("TRACE_ID_FOR_COMPLETE_Second(1)"), -1);
  tm.StartTutorial("Second");  // after the first has ended
  s.engine.RunFrame();
  EXPECT_EQ(s.starts, 2);
}

TEST(TutorialManager, ATutorialsEndEventMayStartTheNext) {
  TutorialScene s;
  TutorialManager& tm = s.Manager([](TutorialManager& m) {
    m.tutorial.resize(2);
    m.tutorial[0].name = "First";
    m.tutorial[1].name = "Second";
  });
  // The listener calls StartTutorial from inside the end event. A start is refused while a
  // tutorial runs, so the manager has to count the first one as ended before it raises the event.
  tm.tutorial[0].OnTutorialEnd.AddListener(
      engine::Callback<>::FromCallable([&tm] { tm.StartTutorial("Second"); }));
  s.engine.RunFrame();
  tm.StartTutorial(0);
  s.engine.RunFrame();
  s.Tap();
  EXPECT_EQ(tm.CurrentTutorialIndex(), 1);
  EXPECT_TRUE(tm.IsTracingUserInput());
  s.Tap();
  EXPECT_EQ(s.ends, 2);
}

TEST(TutorialManager, AStartBeforeTheFirstFrameBuildsItsKey) {
  TutorialScene s;
  TutorialManager& tm = s.Manager([](TutorialManager& m) {
    m.tutorial.resize(3);
    m.tutorial[2].name = "Swipe";
  });
  bool managerStarted = false;
  tm.OnStartTutorialManager.AddListener(engine::Callback<>::FromCallable([&] { managerStarted = true; }));
  // Called before any frame has run, so the key cannot depend on work done in the first frame. It
  // must carry the name and index 2, and the last check rules out a key with an empty name.
  tm.StartTutorial("Swipe");
  s.engine.RunFrame();
  EXPECT_TRUE(managerStarted);
  EXPECT_EQ(TutorialManager::Instance.Get(), &tm);
  s.Tap();
  EXPECT_EQ(s.Stored("TRACE_ID_FOR_COMPLETE_Swipe(2)"), 1);
  EXPECT_EQ(s.Stored("TRACE_ID_FOR_COMPLETE_(2)"), -1);
}

TEST(TutorialManager, WithoutAMainCameraASwipeIsLoggedAndTheTutorialGoesOn) {
  TutorialScene s(false);
  TutorialManager& tm = s.OneTutorial({1, 0});
  s.engine.RunFrame();
  tm.StartTutorial(0);
  s.engine.RunFrame();
  // 3 units would be long enough, so only the lack of a camera keeps this swipe from completing.
  s.Swipe(3.0f, 0.0f);
  EXPECT_TRUE(s.log.Contains(engine::LogLevel::Warning, "A swipe tutorial needs a main camera; the touch was ignored"));
  EXPECT_TRUE(tm.IsTracingUserInput());
  // The camera is added while the tutorial waits, so the manager has to find it at the time of the
  // touch and not only at its start.
  s.AddCamera();
  s.Swipe(3.0f, 0.0f);
  EXPECT_EQ(s.ends, 1);
}

}  // namespace
}  // namespace com::orvane::gameplay
