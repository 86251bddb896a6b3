/*
 * Checks how presses, moves and releases of one pointer become per-frame touches. A test feeds
 * input between polls, then polls one frame at a time through the fixture, whose counter supplies
 * the frame numbers. At most one phase change comes out per frame, so input that arrives faster
 * than it is polled is spread over later frames. A driver callback can supply the input instead,
 * from inside the poll.
 */
#include "engine/input/PointerTouchSource.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

using P = TouchPhase;

struct PointerSourceTest : ::testing::Test {
  PointerTouchSource pointer;
  uint64_t frame = 0;
  // Polls one frame; -1 as the phase when nothing was reported.
  Touch Poll() {
    std::vector<Touch> out;
    // The counter rises before the call, so the first frame is 1; the driver test compares against
    // that.
    pointer.Poll(++frame, out);
    if (out.empty()) return Touch{-1, static_cast<P>(-1), {}, {}};
    EXPECT_EQ(out.size(), 1u);
    return out[0];
  }
};

TEST_F(PointerSourceTest, DownMoveUpBecomeTouchZeroWithItsPhases) {
  EXPECT_EQ(Poll().index, -1);
  pointer.PointerDown({10, 20});
  Touch t = Poll();
  EXPECT_EQ(t.index, 0);
  EXPECT_EQ(t.phase, P::Began);
  EXPECT_EQ(Poll().phase, P::Stationary);
  pointer.MoveTo({15, 20});
  t = Poll();
  EXPECT_EQ(t.phase, P::Moved);
  EXPECT_EQ(t.position, (Vec2{15, 20}));
  pointer.PointerUp();
  t = Poll();
  EXPECT_EQ(t.phase, P::Ended);
  EXPECT_EQ(t.position, (Vec2{15, 20}));
  EXPECT_EQ(Poll().index, -1);
}

TEST_F(PointerSourceTest, AClickShorterThanAFrameIsStillSeen) {
  pointer.PointerDown({1, 1});
  pointer.PointerUp();
  EXPECT_EQ(Poll().phase, P::Began);
  EXPECT_EQ(Poll().phase, P::Ended);
  EXPECT_EQ(Poll().index, -1);
}

TEST_F(PointerSourceTest, ClicksPilingUpBetweenPollsAreBoundedAndEndInTheLastState) {
  for (int i = 0; i < 20; ++i) {
    pointer.PointerDown({1, 1});
    pointer.PointerUp();
  }
  // Twenty clicks make 40 transitions, yet only three Began/Ended pairs come out before the final
  // Began, so surplus clicks are dropped while the held state survives.
  pointer.PointerDown({2, 2});  // finally held
  std::vector<P> phases;
  for (int i = 0; i < 9; ++i) phases.push_back(Poll().phase);
  // A bounded backlog, one transition a frame, alternating, ending held.
  EXPECT_EQ(phases, (std::vector<P>{P::Began, P::Ended, P::Began, P::Ended, P::Began, P::Ended, P::Began,
                                    P::Stationary, P::Stationary}));
}

TEST_F(PointerSourceTest, CancelIsReportedAsCanceled) {
  pointer.PointerDown({1, 1});
  Poll();
  pointer.Cancel();
  EXPECT_EQ(Poll().phase, P::Canceled);
}

TEST_F(PointerSourceTest, TheDriverRunsBeforeEachPollWithTheFrame) {
  std::vector<uint64_t> frames;
  pointer.SetDriver([&](uint64_t f, PointerTouchSource& p) {
    frames.push_back(f);
    // Down on frames 2 and 3 only, so four polls give nothing, Began at x=2, Moved at x=3 and
    // Ended at x=4.
    p.SetPointer(f >= 2 && f <= 3, {static_cast<float>(f), 0});
  });
  EXPECT_EQ(Poll().index, -1);
  Touch t = Poll();
  EXPECT_EQ(t.phase, P::Began);
  EXPECT_EQ(t.position, (Vec2{2, 0}));
  EXPECT_EQ(Poll().phase, P::Moved);
  t = Poll();
  EXPECT_EQ(t.phase, P::Ended);
  EXPECT_EQ(t.position, (Vec2{4, 0}));  // moved, then lifted
  EXPECT_EQ(frames, (std::vector<uint64_t>{1, 2, 3, 4}));
}

}  // namespace
}  // namespace engine
