/*
 * Drives the HUD of a running level through taps, direct calls and simulated seconds, then checks
 * panels, stored level numbers, reported events and the loaded scene. Each test or table case owns
 * a fresh run, which must be opened before its HUD is used. Delays are tested by stopping shortly
 * before and shortly after they expire.
 */
#include <gtest/gtest.h>

#include <vector>

#include "fixtures/flow/LevelSceneRig.h"

namespace {

using flow_test::GameRun;

// Feeds the HUD's death counter directly, so no enemy has to exist or be hit.
void KillEnemies(GameRun& run, int n) {
  for (int i = 0; i < n; ++i) run.Hud().EnemyDiedEventCounter();
}

TEST(UIManager, LastDeathCompletesTheLevelOneSecondLater) {
  GameRun run;
  run.Open();
  run.Tap(flow_test::kTapButton);
  KillEnemies(run, 2);
  // Longer than the one-second completion delay, so a completion wrongly started by two deaths
  // would show up here.
  run.RunSeconds(2.0);
  EXPECT_TRUE(run.Reported(engine::kLevelCompletedEvent).empty());

  KillEnemies(run, 1);
  EXPECT_EQ(run.Hud().enemyDiedCounter, 3);
  run.RunSeconds(0.95);
  EXPECT_TRUE(run.Reported(engine::kLevelCompletedEvent).empty());
  EXPECT_FALSE(PlayerController::Instance->isMoveToSecondPhase);
  EXPECT_FALSE(run.Hud().endPanelImage->Enabled());
  EXPECT_TRUE(run.Hud().levelCompleteAnimator->IsInState("Hidden"));

  // Brings the time since the third death from 0.95 to 1.05 seconds, just past the delay.
  run.RunSeconds(0.1);
  EXPECT_EQ(run.Reported(engine::kLevelCompletedEvent), std::vector<int>{1});
  EXPECT_TRUE(PlayerController::Instance->isMoveToSecondPhase);
  EXPECT_TRUE(run.Hud().endPanelImage->Enabled());
  EXPECT_TRUE(run.Hud().levelCompleteAnimator->IsInState("Shown"));

  // Deaths past the total are counted but complete nothing again.
  KillEnemies(run, 1);
  run.RunSeconds(2.0);
  EXPECT_EQ(run.Hud().enemyDiedCounter, 4);
  EXPECT_EQ(run.Reported(engine::kLevelCompletedEvent).size(), 1u);
}

TEST(UIManager, OnlySceneLevelsOneToThreeComplete) {
  struct Case {
    int stored;
    bool completes;
  };
  // Levels 1 and 3 are the ends of the completing range; 4 and -2 fall on either side of it. The
  // deaths are counted in all four cases.
  for (const Case c : {Case{1, true}, Case{3, true}, Case{4, false}, Case{-2, false}}) {
    GameRun run;
    run.settings.SetInt("Game_Level_Pref", c.stored);
    run.Open();
    run.Tap(flow_test::kTapButton);
    KillEnemies(run, 3);
    run.RunSeconds(2.0);
    EXPECT_EQ(run.Hud().enemyDiedCounter, 3);
    EXPECT_EQ(run.Reported(engine::kLevelCompletedEvent).size(), c.completes ? 1u : 0u) << c.stored;
  }
}

TEST(UIManager, CollectTappedTwiceRaisesBothLevelsTwiceAndLoadsLevelOne) {
  GameRun run;
  run.Open();
  run.Tap(flow_test::kTapButton);
  KillEnemies(run, 3);
  run.RunSeconds(1.1);
  const int loads = run.engine.Scenes().LoadCount();
  run.Tap(flow_test::kCollectButton);
  EXPECT_TRUE(run.Hud().levelCompleteAnimator->IsInState("Hidden"));
  run.Tap(flow_test::kCollectButton);
  // Each tap adds one at once, before any scene loads: 1 becomes 2, then 3.
  EXPECT_EQ(run.settings.GetInt("Game_Level_Pref"), 3);
  EXPECT_EQ(run.settings.GetInt("Game_Level_Pref_TEMP"), 3);
  EXPECT_TRUE(run.Hud().endPanelImage->Enabled());

  run.RunSeconds(0.6);
  // The first routine saw 3, deleted the key and loaded level 1; the second died with its scene.
  EXPECT_EQ(run.Scene(), "Level1");
  EXPECT_EQ(run.engine.Scenes().LoadCount(), loads + 1);
  EXPECT_FALSE(run.settings.HasKey("Game_Level_Pref"));
  EXPECT_EQ(run.settings.GetInt("Game_Level_Pref_TEMP"), 3);
}

TEST(UIManager, CollectWaitsHalfASecondThenHidesThePanelAndMovesOn) {
  GameRun run;
  run.Open();
  run.Tap(flow_test::kTapButton);
  // Completes the level directly, skipping the deaths and their one-second delay.
  run.Flow().LevelComplete();
  run.Hud().collectButton->Click();
  EXPECT_EQ(run.settings.GetInt("Game_Level_Pref"), 2);
  EXPECT_EQ(run.settings.GetInt("Game_Level_Pref_TEMP"), 2);
  run.RunSeconds(0.4);
  EXPECT_EQ(run.Scene(), "Level1");
  EXPECT_TRUE(run.Hud().endPanelImage->Enabled());
  // Totals 0.6 seconds since the click, past the half-second wait.
  run.RunSeconds(0.2);
  EXPECT_EQ(run.Scene(), "Level2");
}

TEST(UIManager, EveryTapStartsAgain) {
  GameRun run;
  run.Open();
  run.Tap(flow_test::kTapButton);
  run.Tap(flow_test::kTapButton);
  EXPECT_EQ(run.Reported(engine::kLevelStartedEvent), (std::vector<int>{1, 1}));
}

TEST(UIManager, TargetFillScalesAThirdToFullAndHidesPastOne) {
  struct Case {
    float value;
    float fill;
    bool visible;
  };
  // The fill is the value divided by 0.3, capped at 1: 0.15 gives 0.5, while 0.3 and 0.8 both give
  // a full bar. Only 1.2 also hides it; zero leaves an empty bar visible.
  for (const Case c : {Case{0.15f, 0.5f, true}, Case{0.0f, 0.0f, true}, Case{0.3f, 1.0f, true},
                       Case{0.8f, 1.0f, true}, Case{1.2f, 1.0f, false}}) {
    GameRun run;
    run.Open();
    run.Hud().ActivateTargetFillBar();
    EXPECT_TRUE(run.Hud().targetFillBarObject->ActiveSelf());
    run.Hud().TargetFillImage(c.value);
    EXPECT_NEAR(run.Hud().targetFillBar->DisplayedFill(), c.fill, 1e-3f) << c.value;
    EXPECT_EQ(run.Hud().targetFillBarObject->ActiveSelf(), c.visible) << c.value;
  }
}

TEST(UIManager, HintShowsForOneSecondAndTheFirstTimerHidesIt) {
  GameRun run;
  run.Open();
  engine::UILabel& hint = *run.Hud().hintsText;
  run.Hud().SetHintsText("Swipe to look");
  EXPECT_TRUE(hint.Object().ActiveSelf());
  EXPECT_EQ(hint.text, "Swipe to look");
  run.RunSeconds(0.5);
  run.Hud().SetHintsText("Hold to punch");
  // The clock is now at 1.05 seconds. The first timer, due at 1.0, has hidden the second hint
  // after only 0.55 seconds, because a new hint does not cancel the older timer.
  run.RunSeconds(0.55);
  EXPECT_FALSE(hint.Object().ActiveSelf());
  EXPECT_EQ(hint.text, "Hold to punch");
  // The second timer still runs out and hides the line again after a newer show.
  hint.Object().SetActive(true);
  // Reaches 1.55 seconds, past the second timer's end at 1.5.
  run.RunSeconds(0.5);
  EXPECT_FALSE(hint.Object().ActiveSelf());
}

TEST(UIManager, SceneBindingsReachTheHud) {
  const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find("UIManager");
  // Stops the test here on a failed lookup, since the checks below dereference the pointer.
  ASSERT_NE(info, nullptr);
  // These are looked up as strings, so renaming a method without its registration fails here
  // rather than at compile time.
  for (const char* method : {"EnemyDiedEventCounter", "ShowLevelComplete", "SetHintsText", "ActivateTargetFillBar",
                             "TargetFillImage"}) {
    EXPECT_NE(info->FindMethod(method), nullptr) << method;
  }
  EXPECT_NE(info->FindField("OnStartTap"), nullptr);
}

}  // namespace
