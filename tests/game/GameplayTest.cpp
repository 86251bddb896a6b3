/*
 * Drives the run flow from the start tap to the next level and checks what it leaves behind: flags
 * on the flow, active objects, reported analytics events, stored settings and the loaded scene. A
 * GameRun rig is built with its options, opened, and then stepped by taps, seconds of game time or
 * single frames. Settings written before Open stand for what an earlier session stored. Asserting
 * on both sides of a chosen frame or delay pins the order of the flow's steps.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "engine/log/Log.h"
#include "engine/math/MathUtil.h"
#include "fixtures/flow/LevelSceneRig.h"

namespace {

using flow_test::GameRun;

// An absent key means the tutorial was not shown yet, so the tests check HasKey as well as the
// value.
constexpr const char* kTutorialKey = "is_show_tutorial";

// Kills the level's enemies through the HUD's death counter and takes the collect button.
void FinishLevel(GameRun& run) {
  // One call for each enemy the rig was built with, so the loop stays right when a test changes
  // the option.
  for (int i = 0; i < run.options.enemies; ++i) run.Hud().EnemyDiedEventCounter();
  // The level end runs on game time: the button is tapped only after 1.1 s, and callers look at
  // the next scene after a further 0.6 s.
  run.RunSeconds(1.1);
  run.Tap(flow_test::kCollectButton);
  run.RunSeconds(0.6);
}

TEST(Gameplay, FirstInstallStartsLevelOneAndShowsTheTutorial) {
  GameRun run;
  run.Open();
  EXPECT_EQ(run.Scene(), "Level1");
  EXPECT_EQ(run.Get<engine::UILabel>("LevelNumber").text, "Level 1");
  EXPECT_EQ(run.Get<engine::UILabel>("CurrentLevel").text, "Level 1");
  EXPECT_FALSE(run.Flow().isGameRunning);
  // Opening the level must not write the key, or a player who quits before the first tap would
  // miss the tutorial.
  EXPECT_FALSE(run.settings.HasKey(kTutorialKey));

  run.Tap(flow_test::kTapButton);
  EXPECT_EQ(run.Reported(engine::kLevelStartedEvent), std::vector<int>{1});
  EXPECT_TRUE(run.Flow().isGameRunning);
  EXPECT_TRUE(run.Flow().isTutGoing);
  // The field keeps what was read before the key was written, so it is still 0 while the store
  // already holds 1.
  EXPECT_EQ(run.Flow().isShowTutorial, 0);
  EXPECT_TRUE(run.Flow().tutObject->ActiveSelf());
  EXPECT_EQ(run.settings.GetInt(kTutorialKey), 1);
  EXPECT_TRUE(run.Flow().joystickObject->ActiveSelf());
  EXPECT_TRUE(InputSystemForPlayer::Instance->IsTouchActive());
  EXPECT_TRUE(run.Get<engine::Animator>("StartPanel").IsInState("Hidden"));
}

TEST(Gameplay, PlayRunsFromTheEndOfTheStartFrame) {
  GameRun run;
  run.Open();
  // Clicks the button directly, without running a frame, so that the checks below see the start
  // half done.
  run.Hud().tapButton->Click();
  // Before the end of the frame: look on, start reported, joystick up, nothing running yet.
  EXPECT_TRUE(InputSystemForPlayer::Instance->IsTouchActive());
  EXPECT_EQ(run.Reported(engine::kLevelStartedEvent), std::vector<int>{1});
  EXPECT_TRUE(run.Flow().joystickObject->ActiveSelf());
  EXPECT_FALSE(run.Flow().isGameRunning);
  EXPECT_FALSE(run.Flow().isTutGoing);
  EXPECT_FALSE(run.settings.HasKey(kTutorialKey));
  // Finishing this one frame sets play running, raises the tutorial and writes its key.
  run.engine.RunFrame();
  EXPECT_TRUE(run.Flow().isGameRunning);
  EXPECT_TRUE(run.Flow().isTutGoing);
  EXPECT_EQ(run.settings.GetInt(kTutorialKey), 1);
}

TEST(Gameplay, TutorialAlreadyShownIsPutAwayAtStart) {
  GameRun run;
  // Stored before Open, as if an earlier session had shown the tutorial.
  run.settings.SetInt(kTutorialKey, 1);
  run.Open();
  // The stored flag has no effect on the object until the start tap, so it is still active here.
  EXPECT_TRUE(run.Flow().tutObject->ActiveSelf());
  run.Tap(flow_test::kTapButton);
  EXPECT_EQ(run.Flow().isShowTutorial, 1);
  EXPECT_FALSE(run.Flow().tutObject->ActiveSelf());
  EXPECT_FALSE(run.Flow().isTutGoing);
  EXPECT_TRUE(run.Flow().isGameRunning);
}

TEST(Gameplay, WithoutATutorialObjectNoTutorialLogicRuns) {
  GameRun run({.withTutorial = false});
  run.Open();
  run.Tap(flow_test::kTapButton);
  EXPECT_TRUE(run.Flow().isGameRunning);
  EXPECT_FALSE(run.Flow().isTutGoing);
  // The key stays unwritten because no tutorial was up.
  EXPECT_FALSE(run.settings.HasKey(kTutorialKey));
}

TEST(Gameplay, ATutorialWithoutAJoystickToEndItIsWarnedAboutOnce) {
  // Created before the run, so that messages logged while the level opens are captured too.
  engine::LogCapture log;
  GameRun run({.joystickBound = false});
  run.Open();
  run.Tap(flow_test::kTapButton);
  // Ten further frames with the tutorial still up would raise the count above 1 if the warning
  // were repeated per frame.
  run.engine.RunFrames(10);
  EXPECT_TRUE(run.Flow().isTutGoing);
  EXPECT_EQ(log.Count("the tutorial is up but no joystick is bound to end it"), 1);
}

TEST(Gameplay, AMissingLevelManagerIsLoggedLikeAMissingAnalyticsGateway) {
  engine::LogCapture log;
  GameRun run({.withLevelManager = false});
  run.Open();
  run.Tap(flow_test::kTapButton);
  run.Flow().LevelComplete();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Gameplay: no LevelManager, level start not reported"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Gameplay: no LevelManager, level completion not reported"));
  // Without a level number the start event is dropped, not sent with a substitute value.
  EXPECT_TRUE(run.Reported(engine::kLevelStartedEvent).empty());
}

TEST(Gameplay, OnlyAJoystickPushRightOrUpEndsTheTutorial) {
  struct Case {
    engine::Vec2 push;  // from the pad's centre; radius 200
    bool ends;
  };
  // A push is divided by the radius, and either axis past 0.1 is enough. {150, 0} gives 0.75 and
  // ends the tutorial; {-150, 60} gives -0.75 and 0.3, so the upward part ends it. {-150, -150} is
  // a long push but negative on both axes, so it does not.
  for (const Case c : {Case{{-150, 0}, false}, Case{{0, -150}, false}, Case{{-150, -150}, false},
                       Case{{10, 0}, false},  // 0.05: not past 0.1
                       Case{{150, 0}, true}, Case{{0, 150}, true}, Case{{-150, 60}, true}}) {
    // A new run for each case: once shown, the tutorial is recorded in the run's settings and
    // would be put away at the next start.
    GameRun run;
    run.Open();
    run.Tap(flow_test::kTapButton);
    ASSERT_TRUE(run.Flow().isTutGoing);
    run.touches.Drag(run.NextFrame(), 4, flow_test::kJoystickCentre, flow_test::kJoystickCentre + c.push);
    run.engine.RunFrames(6);
    EXPECT_EQ(run.Flow().isTutGoing, !c.ends) << c.push.x << "," << c.push.y;
    EXPECT_EQ(run.Flow().tutObject->ActiveSelf(), !c.ends) << c.push.x << "," << c.push.y;
  }
}

TEST(Gameplay, LevelsAlternateWhileTheRunningCountGrows) {
  GameRun run;
  run.Open();
  struct Step {
    const char* scene;
    std::optional<int> storedAfterCollect;
    const char* nextScene;
  };
  // Two counters are followed. The stored level goes to 2 after Level1 and is removed after
  // Level2, which leads back to Level1; the running count goes on through 1, 2 and 3.
  for (const Step s : {Step{"Level1", 2, "Level2"}, Step{"Level2", std::nullopt, "Level1"},
                       Step{"Level1", 2, "Level2"}}) {
    ASSERT_EQ(run.Scene(), s.scene);
    run.Tap(flow_test::kTapButton);
    FinishLevel(run);
    EXPECT_EQ(run.Scene(), s.nextScene);
    if (s.storedAfterCollect) {
      // The default of -99 matches no expected level, so a missing key fails the comparison.
      EXPECT_EQ(run.settings.GetInt("Game_Level_Pref", -99), *s.storedAfterCollect);
    } else {
      EXPECT_FALSE(run.settings.HasKey("Game_Level_Pref"));
    }
    // The managers of each new scene are copies that remove themselves.
    EXPECT_EQ(run.Count<LevelManager>(), 1);
    EXPECT_EQ(run.Count<PellKitManager>(), 1);
  }
  EXPECT_EQ(run.Reported(engine::kLevelStartedEvent), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(run.Reported(engine::kLevelCompletedEvent), (std::vector<int>{1, 2, 3}));
  // Three finished levels leave the running count at 4, while the label below reads "Level 2"
  // because it follows the stored level.
  EXPECT_EQ(run.settings.GetInt("Game_Level_Pref_TEMP"), 4);
  EXPECT_EQ(run.Get<engine::UILabel>("LevelNumber").text, "Level 2");
}

TEST(Gameplay, LevelCompleteReportsTheRunningCountAndShowsThePanel) {
  GameRun run;
  // The two values differ on purpose: the label must show 2 and the events must carry 7, so a
  // mix-up of the counters is seen.
  run.settings.SetInt("Game_Level_Pref", 2);
  run.settings.SetInt("Game_Level_Pref_TEMP", 7);
  run.Open();
  EXPECT_EQ(run.Get<engine::UILabel>("LevelNumber").text, "Level 2");
  run.Tap(flow_test::kTapButton);
  EXPECT_TRUE(run.Hud().levelCompleteAnimator->IsInState("Hidden"));
  run.Flow().LevelComplete();
  run.engine.RunFrame();
  EXPECT_EQ(run.Reported(engine::kLevelStartedEvent), std::vector<int>{7});
  EXPECT_EQ(run.Reported(engine::kLevelCompletedEvent), std::vector<int>{7});
  EXPECT_FALSE(run.Flow().joystickObject->ActiveSelf());
  EXPECT_TRUE(run.Hud().endPanelImage->Enabled());
  EXPECT_TRUE(run.Hud().levelCompleteAnimator->IsInState("Shown"));
  EXPECT_TRUE(run.Flow().isGameRunning);  // nothing stops play at level end
}

TEST(Gameplay, NextLevelSceneFollowsTheStoredLevel) {
  struct Case {
    std::optional<int> stored;
    const char* scene;  // null: nothing loads
    bool keyAfter;
  };
  // No value and 1 load Level1, and 2 loads Level2. 3 and 5 lie past the last level, so Level1
  // loads and the key is erased. -1 loads nothing and the key stays.
  for (const Case c : {Case{std::nullopt, "Level1", false}, Case{1, "Level1", true}, Case{2, "Level2", true},
                       Case{3, "Level1", false}, Case{5, "Level1", false}, Case{-1, nullptr, true}}) {
    GameRun run;
    run.Open();
    if (c.stored) run.settings.SetInt("Game_Level_Pref", *c.stored);
    // Open has already loaded Level1, so the scene's name cannot tell a reload of it from no load
    // at all; the count can.
    const int loads = run.engine.Scenes().LoadCount();
    run.Flow().GotoNextLevel();
    run.engine.RunFrame();
    if (c.scene) {
      EXPECT_EQ(run.engine.Scenes().LoadCount(), loads + 1);
      EXPECT_EQ(run.Scene(), c.scene);
    } else {
      EXPECT_EQ(run.engine.Scenes().LoadCount(), loads);
    }
    EXPECT_EQ(run.settings.HasKey("Game_Level_Pref"), c.keyAfter) << (c.stored ? *c.stored : 0);
  }
}

TEST(Gameplay, CoolDownStopsPlayForThreeSecondsOfGameTime) {
  GameRun run;
  run.Open();
  run.Tap(flow_test::kTapButton);
  run.Flow().CoolDownHit();
  EXPECT_FALSE(run.Flow().isGameRunning);
  EXPECT_FALSE(run.Flow().joystickObject->ActiveSelf());
  // The two waits bracket the three seconds: still stopped at 2.9 s, running again at 3.1 s.
  run.RunSeconds(2.9);
  EXPECT_FALSE(run.Flow().isGameRunning);
  run.RunSeconds(0.2);
  EXPECT_TRUE(run.Flow().isGameRunning);
  EXPECT_TRUE(run.Flow().joystickObject->ActiveSelf());
}

TEST(Gameplay, DirectionChangeTurnsThePlayerAround) {
  GameRun run;
  run.Open();
  run.Flow().ChangeDirection();
  engine::SceneNode& player = PlayerController::Instance->Node();
  run.RunSeconds(2.2);
  // A half turn may read as 180 or -180 after wrapping, so only its size is compared.
  EXPECT_NEAR(std::fabs(engine::math::WrapAngle180(player.EulerAngles().y)), 180.0f, 0.5f);
}

TEST(Gameplay, SceneBindingsReachTheFlow) {
  const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find("Gameplay");
  ASSERT_NE(info, nullptr);
  // Scenes bind these methods and fields by name, so renaming one compiles but breaks the binding;
  // this list catches that.
  for (const char* method : {"StartGame", "ChangeDirection", "LevelComplete", "CoolDownHit", "GotoNextLevel"}) {
    EXPECT_NE(info->FindMethod(method), nullptr) << method;
  }
  for (const char* field : {"joystickObject", "isGameRunning", "tutObject", "isTutGoing", "isShowTutorial",
                            "variableJoystick"}) {
    EXPECT_NE(info->FindField(field), nullptr) << field;
  }
}

}  // namespace
