// The progression showcase in the desktop window on a virtual X display, played with the real
// mouse. The suite is named "window" so that runs which cannot open windows leave it out.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/MathFunction.h"
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/device/Vibration.h"
#include "engine/window/ShowcaseWindow.h"
#include "engine/window/VirtualDisplay.h"
#include "engine/window/WindowScript.h"
#include "engine/window/WindowSession.h"
#include "gameplay/SkillTree.h"
#include "gameplay/UserRetensionManager.h"

namespace {

namespace xdo = engine::test::xdo;
using engine::test::kShowcasePatience;

// Nearly all of the body only queues steps: Click, Do and WaitUntil add to the window's script,
// and Run() near the end plays them. The lambdas therefore see the state of the moment they run,
// not of the moment they are written.
TEST(window, TheRealMouseUpgradesASkillStartsAPowerUpVibratesAndClaimsAReturnReward) {
  if (!engine::test::VirtualDisplay::Ensure()) GTEST_SKIP() << "no X display";
  engine::test::ShowcaseWindow window(360, 800);
  ASSERT_TRUE(window.Load("ShowcaseProgression"));
  engine::Engine& engine = window.GetEngine();

  window.Script().WaitFrames(10);
  window.Click("powerUp").WaitUntil(
      "the skill label shows level 1", [&](engine::WindowSession&) { return window.LabelHas("skillText", "level 1/10  stat 11.00"); },
      kShowcasePatience);
  window.Click("magnet").WaitUntil(
      "the power-up counts down", [&](engine::WindowSession&) { return window.LabelHas("powerUpText", "s left"); }, kShowcasePatience);
  // The count must be exactly 1, so a click that asked twice at once would run out of patience
  // here.
  window.Click("vibrate").WaitUntil(
      "the vibration was asked for",
      [&](engine::WindowSession&) { return engine::Vibration::Of(engine).RequestCount() == 1; }, kShowcasePatience);
  // F6 simulates two hours away; the panel then grows in, and its double claim is clicked.
  using com::orvane::gameplay::UserRetensionManager;
  // Searched by hand because the panel starts hidden. The pointer is fetched before the run so
  // that the queued steps can share it.
  engine::SceneObject* panel = nullptr;
  for (const auto& o : engine.Objects()) {
    if (o->Name() == "ReturnRewardPanel") panel = o.get();
  }
  ASSERT_NE(panel, nullptr);
  // Filled by the "note the reward" step and read by the last wait, hence captured by reference.
  // While the script is being built it is still 0.
  int64_t shown = 0;
  window.Script()
      .Do("point into the window", [&](engine::WindowSession& s) { xdo::MouseTo(s, window.Centre("vibrate")); })
      .Do("F6", [](engine::WindowSession&) { xdo::Key("F6"); })
      .WaitUntil("the return-reward panel has grown in", [&](engine::WindowSession&) {
        engine::Animator* animator = panel->GetComponent<engine::Animator>();
        // The panel is already active while it grows, so the animator state is what tells that the
        // button has come to rest before it is clicked.
        return panel->ActiveSelf() && animator && animator->IsInState("Shown");
      }, kShowcasePatience)
      .Do("note the reward", [&](engine::WindowSession&) { shown = UserRetensionManager::Instance->ShownReward(); });
  window.Click("claimRewardTwice")
      .WaitUntil("twice the reward reached the balance", [&](engine::WindowSession&) {
        // A reward of 0 must not pass, since doubling it would match an empty balance. With 50
        // shown, the label must read as 100 does when formatted.
        return shown > 0 && !panel->ActiveSelf() &&
               window.Label("coinText") ==
                   com::orvane::core::MathFunction::GetCurrencyInFormat(static_cast<double>(2 * shown));
      }, kShowcasePatience);

  ASSERT_EQ(window.Run(), 0);
  EXPECT_TRUE(window.Script().Succeeded()) << window.Script().Failure();
  // Asks the skill tree itself, so a label that merely shows the right text is not enough.
  EXPECT_EQ(engine.FindComponent<com::orvane::gameplay::SkillTree>()->GetCurrentLevelOfSkill("Power"), 1);
}

}  // namespace
