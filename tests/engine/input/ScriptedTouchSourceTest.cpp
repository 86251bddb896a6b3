/*
 * Checks that a touch script written ahead of time, by frame number and finger, plays back as the
 * right touches on each frame. A test chains script calls on a source, polls it from frame 1
 * upwards, and compares the phases of one finger or the raw per-frame records. The cases cover the
 * order of phases, fingers that overlap, frames that are skipped, and frames that are given whole.
 */
#include "engine/input/ScriptedTouchSource.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

struct Seen {
  int index;
  TouchPhase phase;
  Vec2 position;
};

// Polls frames 1..n and records what each frame reported.
std::vector<std::vector<Seen>> PollFrames(ScriptedTouchSource& source, int n) {
  // Entry i holds frame i + 1, so frames[3] in a test is frame 4. An empty entry is kept for a
  // frame without touches.
  std::vector<std::vector<Seen>> frames;
  std::vector<Touch> out;
  for (int f = 1; f <= n; ++f) {
    out.clear();
    source.Poll(static_cast<uint64_t>(f), out);
    std::vector<Seen> seen;
    for (const Touch& t : out) seen.push_back({t.index, t.phase, t.position});
    frames.push_back(seen);
  }
  return frames;
}

// Flattens one finger's history to a phase per frame, so a whole script can be compared with a
// single list.
std::vector<TouchPhase> PhasesOfFinger(const std::vector<std::vector<Seen>>& frames, int finger) {
  std::vector<TouchPhase> phases;
  for (const auto& frame : frames) {
    bool found = false;
    for (const Seen& s : frame) {
      if (s.index == finger) {
        phases.push_back(s.phase);
        found = true;
      }
    }
    // The placeholder keeps the list lined up with the frame numbers when the finger is absent.
    if (!found) phases.push_back(static_cast<TouchPhase>(-1));
  }
  return phases;
}

constexpr TouchPhase kNone = static_cast<TouchPhase>(-1);
using P = TouchPhase;

TEST(ScriptedTouchSource, PressHoldMoveReleaseGivesBeganStationaryMovedEnded) {
  ScriptedTouchSource s;
  s.Press(2, {100, 200}).MoveTo(4, {110, 200}).Release(6);
  const auto frames = PollFrames(s, 7);
  EXPECT_EQ(PhasesOfFinger(frames, 0),
            (std::vector<TouchPhase>{kNone, P::Began, P::Stationary, P::Moved, P::Stationary, P::Ended, kNone}));
  EXPECT_EQ(frames[3][0].position, (Vec2{110, 200}));
  EXPECT_EQ(frames[5][0].position, (Vec2{110, 200}));  // ends where it last was
}

TEST(ScriptedTouchSource, DragMovesEvenlyAndStaysDown) {
  ScriptedTouchSource s;
  // The press lands on frame 1 and four equal moves of (25, 10) follow, so frame 3 is at (50, 20)
  // and frame 5 at the end point. Nothing lifts the finger, hence Stationary on frame 6.
  s.Drag(1, 4, {0, 0}, {100, 40});
  const auto frames = PollFrames(s, 6);
  EXPECT_EQ(PhasesOfFinger(frames, 0),
            (std::vector<TouchPhase>{P::Began, P::Moved, P::Moved, P::Moved, P::Moved, P::Stationary}));
  EXPECT_EQ(frames[0][0].position, (Vec2{0, 0}));
  EXPECT_EQ(frames[2][0].position, (Vec2{50, 20}));
  EXPECT_EQ(frames[4][0].position, (Vec2{100, 40}));
}

TEST(ScriptedTouchSource, AFingerMakesOneTransitionAFrame) {
  // A release on the press frame, and a press again on the release frame, each wait a frame.
  ScriptedTouchSource s;
  // Delays carry forward: the release asked for on frame 1 happens on 2, which pushes the press
  // asked for on 2 to frame 3. The release on 4 is on time, and the press asked for on 4 waits
  // until 5.
  s.Press(1, {5, 5}).Release(1).Press(2, {7, 7}).Release(4).Press(4, {9, 9});
  const auto frames = PollFrames(s, 6);
  EXPECT_EQ(PhasesOfFinger(frames, 0),
            (std::vector<TouchPhase>{P::Began, P::Ended, P::Began, P::Ended, P::Began, P::Stationary}));
  EXPECT_EQ(frames[2][0].position, (Vec2{7, 7}));
  EXPECT_EQ(frames[4][0].position, (Vec2{9, 9}));
}

TEST(ScriptedTouchSource, TapIsDownThenUpOnTheNextFrame) {
  ScriptedTouchSource s;
  s.Tap(3, {1, 2});
  EXPECT_EQ(PhasesOfFinger(PollFrames(s, 5), 0), (std::vector<TouchPhase>{kNone, kNone, P::Began, P::Ended, kNone}));
}

TEST(ScriptedTouchSource, CancelEndsTheTouchAsCanceled) {
  ScriptedTouchSource s;
  s.Press(1, {1, 1}).Cancel(3);
  EXPECT_EQ(PhasesOfFinger(PollFrames(s, 4), 0), (std::vector<TouchPhase>{P::Began, P::Stationary, P::Canceled, kNone}));
}

TEST(ScriptedTouchSource, FingersAreListedInTheOrderTheyWentDown) {
  ScriptedTouchSource s;
  // The last argument is the finger index. Finger 5 goes down before 3, so a list sorted by index
  // would fail here.
  s.Press(1, {1, 1}, 5).Press(2, {2, 2}, 3).Release(3, 5).Press(4, {3, 3}, 5);
  const auto frames = PollFrames(s, 4);
  ASSERT_EQ(frames[1].size(), 2u);
  EXPECT_EQ(frames[1][0].index, 5);
  EXPECT_EQ(frames[1][1].index, 3);
  EXPECT_EQ(frames[2][0].index, 5);  // its end still comes first
  EXPECT_EQ(frames[2][0].phase, P::Ended);
  ASSERT_EQ(frames[3].size(), 2u);
  EXPECT_EQ(frames[3][0].index, 3);  // 5 went down again after 3
  EXPECT_EQ(frames[3][1].index, 5);
  EXPECT_EQ(frames[3][1].phase, P::Began);
}

TEST(ScriptedTouchSource, SkippedFramesCatchUpInOrder) {
  ScriptedTouchSource s;
  s.Press(1, {0, 0}).MoveTo(2, {10, 0}).MoveTo(3, {20, 0});
  std::vector<Touch> out;
  s.Poll(1, out);
  out.clear();
  // Both pending moves fold into one Moved at the latest position, rather than one report for each
  // missed frame.
  s.Poll(3, out);  // frame 2 was never polled
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].phase, P::Moved);
  EXPECT_EQ(out[0].position, (Vec2{20, 0}));
}

TEST(ScriptedTouchSource, ARawFrameIsReportedAsGivenAndLeavesTheScriptsAlone) {
  ScriptedTouchSource s;
  // The raw frame hides finger 0 on frame 2 without ending it: on frame 3 it is Stationary, not
  // Began again.
  s.Press(1, {0, 0}).SetFrame(2, {Touch{7, P::Moved, {3, 4}, {}}});
  const auto frames = PollFrames(s, 3);
  ASSERT_EQ(frames[1].size(), 1u);
  EXPECT_EQ(frames[1][0].index, 7);
  EXPECT_EQ(frames[2][0].index, 0);
  EXPECT_EQ(frames[2][0].phase, P::Stationary);
}

}  // namespace
}  // namespace engine
