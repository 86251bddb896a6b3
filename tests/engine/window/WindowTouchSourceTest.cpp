/*
 * Checks how window coordinates map to engine pixels and how mouse and finger events become
 * per-frame touches. The tests feed finger ids and points straight into the source, poll it once
 * per simulated frame, and compare the index, phase and position of what comes out. No window or
 * engine runs here, so time moves on only with a poll.
 */
#include "engine/window/WindowTouchSource.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// Each poll uses the next frame number, starting at 1, and a fresh vector, so a result holds that
// frame's touches alone.
struct Touches {
  WindowTouchSource source;
  uint64_t frame = 0;
  std::vector<Touch> Poll() {
    std::vector<Touch> out;
    source.Poll(++frame, out);
    return out;
  }
};

TEST(WindowPixels, FlipsTheWindowsYAndScalesPointsToDrawablePixels) {
  struct Case {
    WindowPixels pixels;
    Vec2 window;
    Vec2 screen;
  };
  const Case cases[] = {
      {{360, 640, 360, 640}, {0, 0}, {0, 640}},        // the window's top left is the screen's top left
      {{360, 640, 360, 640}, {100, 240}, {100, 400}},
      {{360, 640, 720, 1280}, {100, 240}, {200, 800}},  // a high-density display: two pixels a point
  };
  // In the last row, y 240 of 640 points from the top is 400 from the bottom, and 1280 / 640
  // doubles it to 800 pixels. ToWindow has to undo both steps.
  for (const Case& c : cases) {
    EXPECT_EQ(c.pixels.FromWindow(c.window.x, c.window.y), c.screen);
    EXPECT_EQ(c.pixels.ToWindow(c.screen), c.window);
  }
  const WindowPixels p{360, 640, 720, 1280};
  // Normalized y also runs downwards: 0.25 * 720 = 180 and (1 - 0.75) * 1280 = 320.
  EXPECT_EQ(p.FromNormalized(0.25f, 0.75f), (Vec2{180.0f, 320.0f}));
}

TEST(WindowTouchSource, TheMouseIsTouchZeroAndFingersFollowInTheOrderTheyWentDown) {
  Touches t;
  t.source.FingerDown(700, {10, 10});
  t.source.FingerDown(500, {20, 20});
  // The mouse goes down last but must still come first in the frame.
  t.source.Mouse().PointerDown({5, 5});
  auto frame = t.Poll();
  ASSERT_EQ(frame.size(), 3u);
  EXPECT_EQ(frame[0].index, 0);
  EXPECT_EQ(frame[1].index, 1);
  EXPECT_EQ(frame[1].position, (Vec2{10, 10}));
  EXPECT_EQ(frame[2].index, 2);
  for (const Touch& touch : frame) EXPECT_EQ(touch.phase, TouchPhase::Began);

  // Finger 500 went down second, so it is touch 2; the resting finger is still reported, as
  // Stationary.
  t.source.FingerMove(500, {25, 20});
  frame = t.Poll();
  ASSERT_EQ(frame.size(), 3u);
  EXPECT_EQ(frame[1].phase, TouchPhase::Stationary);
  EXPECT_EQ(frame[2].phase, TouchPhase::Moved);
  EXPECT_EQ(frame[2].position, (Vec2{25, 20}));
}

TEST(WindowTouchSource, ATapShorterThanAFrameBeginsThenEndsAndItsIdIsFreeAfterwards) {
  Touches t;
  t.source.FingerDown(1, {10, 10});
  // Down and up both arrive before the first poll, so the end has to wait for the second one or
  // the game would miss the tap.
  t.source.FingerUp(1);
  auto frame = t.Poll();
  ASSERT_EQ(frame.size(), 1u);
  EXPECT_EQ(frame[0].phase, TouchPhase::Began);
  // A new finger while the tap's end is still to be reported gets another id.
  t.source.FingerDown(2, {30, 30});
  frame = t.Poll();
  ASSERT_EQ(frame.size(), 2u);
  EXPECT_EQ(frame[0].index, 1);
  EXPECT_EQ(frame[0].phase, TouchPhase::Ended);
  EXPECT_EQ(frame[1].index, 2);
  EXPECT_EQ(frame[1].phase, TouchPhase::Began);
  t.source.FingerUp(2);
  // This poll takes the Ended report; only the next one may be empty.
  t.Poll();
  EXPECT_TRUE(t.Poll().empty());
  // Both lifted and reported: the next finger takes the first id again, as on a phone.
  t.source.FingerDown(3, {40, 40});
  frame = t.Poll();
  ASSERT_EQ(frame.size(), 1u);
  EXPECT_EQ(frame[0].index, 1);
}

TEST(WindowTouchSource, LosingFocusCancelsEveryTouchAndUnknownFingersAreIgnored) {
  Touches t;
  t.source.Mouse().PointerDown({1, 1});
  t.source.FingerDown(9, {2, 2});
  t.Poll();
  t.source.FingerMove(12345, {50, 50});
  t.source.FingerUp(12345);
  t.source.CancelAll();
  auto frame = t.Poll();
  ASSERT_EQ(frame.size(), 2u);
  EXPECT_EQ(frame[0].phase, TouchPhase::Canceled);
  EXPECT_EQ(frame[1].phase, TouchPhase::Canceled);
  EXPECT_EQ(frame[1].position, (Vec2{2, 2}));
  // A cancelled touch is reported for one frame and then gone.
  EXPECT_TRUE(t.Poll().empty());
}

TEST(WindowTouchSource, FingersBeyondTheLimitAreIgnored) {
  Touches t;
  for (int i = 0; i < WindowTouchSource::kMaxFingers + 2; ++i) t.source.FingerDown(100 + i, {1, 1});
  EXPECT_EQ(t.Poll().size(), static_cast<size_t>(WindowTouchSource::kMaxFingers));
}

}  // namespace
}  // namespace engine
