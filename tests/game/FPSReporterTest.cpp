/*
 * Steps the frame-rate label through exact frame counts and compares its text with Text().
 * Headless frames advance game time by 1/60 s at normal scale, so expected rates can be stated as
 * whole numbers. Each test builds an FpsRig of its own; some then change the time scale or the
 * lock flag before running on.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/ui/UILabel.h"
#include "game/FPSReporter.h"

namespace {

struct FpsRig {
  engine::Engine engine;
  engine::Application& app = engine::Application::Install(engine);
  engine::UILabel* label = nullptr;

  explicit FpsRig(bool clearLock = false) {
    // Batched so the component's created hook sees the label and clearFPSlock already in place.
    engine.BeginBatch();
    engine::SceneObject& o = engine.CreateObject("fps");
    label = &o.AddComponent<engine::UILabel>();
    o.AddComponent<FPSReporter>().clearFPSlock = clearLock;
    engine.EndBatch();
  }
};

std::string Text(int fps, int min) { return "FPS: " + std::to_string(fps) + "\nMin: " + std::to_string(min); }

TEST(FPSReporter, ShowsTheRateTenTimesASecondAndTheMinimumAfterTheFirstSecond) {
  struct Case {
    int frame;  // headless: 60 frames a game second; cases keep clear of the 0.1 s and 1 s edges
    std::string text;
  };
  FpsRig rig;
  int ran = 0;
  for (const Case& c : {Case{1, Text(0, 0)}, Case{5, Text(0, 0)}, Case{8, Text(60, 0)}, Case{58, Text(60, 0)},
                        Case{62, Text(60, 60)}, Case{200, Text(60, 60)}}) {
    // Cases hold absolute frame numbers, so only the difference is run: from 8 to 58 is 50 more
    // frames.
    rig.engine.RunFrames(c.frame - ran);
    ran = c.frame;
    EXPECT_EQ(rig.label->text, c.text) << "frame " << c.frame;
  }
}

TEST(FPSReporter, FrozenGameTimeKeepsThePreviousRate) {
  FpsRig rig;
  rig.engine.RunFrames(70);
  ASSERT_EQ(rig.label->text, Text(60, 60));
  // Game time stands still at scale 0: no delta to divide by.
  rig.engine.GetTime().SetTimeScale(0.0f);
  rig.engine.RunFrames(30);
  EXPECT_EQ(rig.label->text, Text(60, 60));
  rig.engine.GetTime().SetTimeScale(1.0f);
  rig.engine.RunFrames(10);
  EXPECT_EQ(rig.label->text, Text(60, 60));
}

TEST(FPSReporter, SlowMotionRaisesTheShownRate) {
  FpsRig rig;
  rig.engine.GetTime().SetTimeScale(0.5f);
  rig.engine.RunFrames(200);
  // At half scale a frame adds 1/120 s of game time, so the rate reads 120 though frames come no
  // faster.
  EXPECT_EQ(rig.label->text, Text(120, 120));
}

TEST(FPSReporter, ClearingTheLockUncapsTheFrameRate) {
  for (const bool clear : {false, true}) {
    FpsRig rig(clear);
    rig.engine.RunFrame();
    EXPECT_EQ(rig.app.TargetFrameRate(), clear ? 9001 : -1);
  }
}

}  // namespace
