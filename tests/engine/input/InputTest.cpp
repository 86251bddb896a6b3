/*
 * Checks touch and pointer input by playing scripted touches through a real engine. The script
 * names the frame on which each finger goes down, moves or lifts; the input turns that into
 * per-frame state, and a component records what it sees in its update hook. Frame numbers start at
 * 1, so frame n is at index n - 1 of the record. The remaining tests cover axes, misuse and screen
 * size.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Engine.h"
#include "engine/input/ScriptedTouchSource.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

struct PointerFrame {
  bool held, pressed, released;
  Vec2 position, delta;
  int touches;
  // Lets a whole recorded sequence be compared with the expected one in a single check.
  bool operator==(const PointerFrame&) const = default;
};

// Reads the pointer in its every-frame hook, as game components do.
struct PointerReader : ComponentOf<PointerReader> {
  std::vector<PointerFrame> frames;
  void OnUpdate() override {
    // Dereferenced without a check, so an Input must be installed on the engine before a frame
    // runs; the fixture does that.
    const Input& in = *GetEngine().Service<Input>();
    frames.push_back({in.PointerHeld(), in.PointerPressedThisFrame(), in.PointerReleasedThisFrame(),
                      in.PointerPosition(), in.PointerDelta(), in.TouchCount()});
  }
};

struct InputTest : ::testing::Test {
  Engine engine;
  Input& input = Input::Install(engine);
  ScriptedTouchSource& script = input.UseSource<ScriptedTouchSource>();
  PointerReader& reader = engine.CreateObject("reader").AddComponent<PointerReader>();
};

TEST_F(InputTest, InstallIsOncePerEngine) { EXPECT_EQ(&Input::Install(engine), &input); }

TEST_F(InputTest, PointerPressedHeldAndReleasedOnTheirFrames) {
  script.Press(2, {100, 100}).MoveTo(3, {130, 90}).Release(5);
  engine.RunFrames(6);
  // The move on frame 3 gives a delta of (30, -10) for that frame alone. On the release frame the
  // touch still counts but is no longer held; it is gone one frame later, while the position keeps
  // its last value.
  const std::vector<PointerFrame> expected{
      {false, false, false, {0, 0}, {0, 0}, 0},
      {true, true, false, {100, 100}, {0, 0}, 1},
      {true, false, false, {130, 90}, {30, -10}, 1},
      {true, false, false, {130, 90}, {0, 0}, 1},
      {false, false, true, {130, 90}, {0, 0}, 1},
      {false, false, false, {130, 90}, {0, 0}, 0},
  };
  EXPECT_EQ(reader.frames, expected);
}

TEST_F(InputTest, ASecondFingerIsNeverThePointer) {
  // Finger 1 goes down while 0 is held, and stays after 0 lifts.
  script.Press(1, {10, 10}, 0).Press(2, {500, 500}, 1).MoveTo(3, {520, 500}, 1).Release(3, 0).MoveTo(4, {540, 500}, 1);
  engine.RunFrames(4);
  EXPECT_TRUE(reader.frames[1].held);
  EXPECT_EQ(reader.frames[1].position, (Vec2{10, 10}));
  EXPECT_TRUE(reader.frames[2].released);
  EXPECT_EQ(reader.frames[2].position, (Vec2{10, 10}));
  // Finger 1 is still down and moving, yet it does not take over the pointer: no hold, no delta,
  // though it counts as a touch.
  EXPECT_FALSE(reader.frames[3].held);
  EXPECT_EQ(reader.frames[3].delta, (Vec2{0, 0}));
  EXPECT_EQ(reader.frames[3].touches, 1);
}

TEST_F(InputTest, TouchDeltasComeFromEachFingersPreviousFrame) {
  // Both fingers move on frame 2, by (5, 0) and (0, 10); mixing up their previous positions would
  // give much larger deltas.
  script.Press(1, {0, 0}, 0).Press(1, {50, 50}, 1).MoveTo(2, {5, 0}, 0).MoveTo(2, {50, 60}, 1);
  engine.RunFrames(2);
  ASSERT_EQ(input.TouchCount(), 2);
  EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vec2{5, 0}));
  EXPECT_EQ(input.GetTouch(1).deltaPosition, (Vec2{0, 10}));
  EXPECT_EQ(input.Touches()[1].index, 1);
}

TEST_F(InputTest, PointerAxesAreTheDeltaTimesTheScale) {
  script.Press(1, {0, 0}).MoveTo(2, {20, -10});
  engine.RunFrames(2);
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 20 * Input::kDefaultPointerAxisScale);
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), -10 * Input::kDefaultPointerAxisScale);
  input.SetPointerAxisScale(1.0f);
  // No frame ran since the scale changed, so the scale is applied when the axis is read and not
  // when the touch arrives.
  EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 20.0f);
}

TEST_F(InputTest, MisuseLogsAndGivesNeutralValues) {
  LogCapture log;
  Log::SetConsoleEnabled(false);
  engine.RunFrame();
  // An index out of range is logged and answered with a neutral touch.
  EXPECT_EQ(input.GetTouch(0).index, 0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Input.GetTouch: no touch at index 0 (0 this frame)"));
  EXPECT_EQ(input.GetAxis("Jump"), 0.0f);
  EXPECT_EQ(input.GetAxis("Jump"), 0.0f);
  // The unknown axis is read twice but reported once, so reading it every frame does not flood the
  // log.
  EXPECT_EQ(log.Count("Input axis is not set up: Jump"), 1);
  input.SetScreenSize(0, 100);
  // A zero width is refused and the size in force, here the default, stays.
  EXPECT_EQ(input.ScreenWidth(), Input::kDefaultScreenWidth);
  Log::SetConsoleEnabled(true);
}

TEST_F(InputTest, ScreenSizeDefaultsToAPortraitPhoneAndFollowsAResize) {
  Engine bare;
  // This engine has no Input installed, and the query still answers with the default size.
  EXPECT_EQ(Input::ScreenSizeOf(bare), (Vec2Int{1080, 2400}));
  input.SetScreenSize(2400, 1080);
  EXPECT_EQ(Input::ScreenSizeOf(engine), (Vec2Int{2400, 1080}));
}

}  // namespace
}  // namespace engine
