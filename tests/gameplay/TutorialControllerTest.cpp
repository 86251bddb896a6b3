/*
 * Checks when the tutorial hint shows, hides and listens for touches. The scene supplies an
 * animator and, on request, a touch controller and a level manager; the tests call show and hide
 * or tap, then read the animator's triggers and the number of touch handlers. The handler count
 * matters because one left behind would still react to touches after the hint has gone.
 */
#include "gameplay/TutorialController.h"

#include <gtest/gtest.h>

#include "TutorialTestScene.h"
#include "engine/animation/Animator.h"
#include "gameplay/LevelManager.h"
#include "gameplay_service/GlobalTouchController.h"

namespace com::orvane::gameplay {
namespace {

using service::GlobalTouchController;

struct HintScene : test::TutorialScene {
  engine::Animator& animator = engine.CreateObject("Hint").AddComponent<engine::Animator>();
  GlobalTouchController* touch = nullptr;
  LevelManager* levels = nullptr;

  // The optional controllers are made here, before Hint() is called, because Hint() copies the
  // levels pointer, which stays null without withLevels.
  explicit HintScene(bool withTouch = true, bool withLevels = false) {
    animator.graph.parameters = {{"APPEAR", engine::AnimatorParameterType::Trigger},
                                 {"DISAPPEAR", engine::AnimatorParameterType::Trigger}};
    if (withTouch) {
      touch = &Make<GlobalTouchController>("Touch");
      touch->EnableTouchController();
    }
    if (withLevels) levels = &Make<LevelManager>("Levels", [](LevelManager& l) { l.maxLevel = 5; });
  }
  TutorialController& Hint() {
    return Make<TutorialController>("HintController", [&](TutorialController& c) {
      c.tutorialAnimator = &animator;
      c.levelManagerReference = levels;
    });
  }
  // Needs a scene built with touch, since the pointer is followed unchecked.
  int Handlers() const { return static_cast<int>(touch->OnTouchDown.Count()); }
};

TEST(TutorialController, ShowsOnceAndHidesOnTheNextTouchWithItsHandlerTakenOff) {
  HintScene s;
  TutorialController& hint = s.Hint();
  hint.ShowTutorial(true);
  hint.ShowTutorial(true);
  EXPECT_TRUE(hint.IsTutorialShowing());
  EXPECT_TRUE(s.animator.GetTrigger("APPEAR"));
  // The second show must not attach a second handler.
  EXPECT_EQ(s.Handlers(), 1);
  s.Tap();
  EXPECT_FALSE(hint.IsTutorialShowing());
  EXPECT_TRUE(s.animator.GetTrigger("DISAPPEAR"));
  EXPECT_EQ(s.Handlers(), 0);
  // Without the flag a touch leaves it alone.
  hint.ShowTutorial();
  s.Tap();
  EXPECT_TRUE(hint.IsTutorialShowing());
  EXPECT_EQ(s.Handlers(), 0);
}

TEST(TutorialController, AHandlerAttachedIsDetachedWhateverALaterShowSaid) {
  HintScene s;
  TutorialController& hint = s.Hint();
  hint.ShowTutorial(true);
  hint.ShowTutorial(false);  // already showing: only the flag changes
  // Hiding has to go by whether a handler is attached. Going by the latest flag, now false, would
  // leave the one from the first show in place.
  hint.HideTutorial();
  EXPECT_EQ(s.Handlers(), 0);
  EXPECT_FALSE(hint.IsTouchHandlerAttached());
}

TEST(TutorialController, TheLevelManagerStopsItFromTheLimitOn) {
  HintScene s(true, true);
  TutorialController& hint = s.Hint();
  s.levels->IncreaseLevel(2);
  hint.ShowTutorial(true);
  EXPECT_TRUE(hint.IsTutorialShowing());  // level 2 is below 3
  // Hidden first, so that the check after the next show cannot be met by a hint that was still up.
  hint.HideTutorial();
  // Brings the level to 3, the limit itself, where showing is already refused and no handler is
  // attached.
  s.levels->IncreaseLevel();
  hint.ShowTutorial(true);
  EXPECT_FALSE(hint.IsTutorialShowing());
  EXPECT_EQ(s.Handlers(), 0);
}

TEST(TutorialController, WithoutAGlobalTouchControllerItLogsAndStillShows) {
  // No touch controller exists here, so the hint can be hidden only by a direct call.
  HintScene s(false);
  TutorialController& hint = s.Hint();
  hint.ShowTutorial(true);
  EXPECT_TRUE(hint.IsTutorialShowing());
  EXPECT_TRUE(s.log.Contains(engine::LogLevel::Warning, "No global touch controller"));
  hint.HideTutorial();
  EXPECT_FALSE(hint.IsTutorialShowing());
}

TEST(TutorialController, TheFirstControllerKeepsTheSlot) {
  HintScene s;
  TutorialController& first = s.Hint();
  // A second controller in the same scene must leave Instance pointing at the first.
  s.Hint();
  EXPECT_EQ(TutorialController::Instance.Get(), &first);
}

}  // namespace
}  // namespace com::orvane::gameplay
