// The economy showcase in the desktop window on a virtual X display, played with the real mouse.
// The suite is named "window" so that runs which cannot open windows leave it out.

#include <gtest/gtest.h>

#include "core/SavedDataEncoding.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/window/ShowcaseWindow.h"
#include "engine/window/VirtualDisplay.h"
#include "engine/window/WindowScript.h"
#include "engine/window/WindowSession.h"
#include "gameplay/CoinEarningController.h"
#include "gameplay/CoinManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/showcase/EconomyShowcase.h"

namespace {

using com::orvane::gameplay::CoinEarningController;
using com::orvane::gameplay::CoinManager;
using com::orvane::gameplay::EconomyShowcase;
using com::orvane::gameplay::GameManager;
using engine::test::kShowcasePatience;

TEST(window, TheRealMouseEarnsCoinsFliesPopUpsShowersARewardPullsCoinsInAndPauses) {
  if (!engine::test::VirtualDisplay::Ensure()) GTEST_SKIP() << "no X display";
  engine::test::ShowcaseWindow window(360, 800);
  ASSERT_TRUE(window.Load("ShowcaseEconomy"));
  engine::Engine& engine = window.GetEngine();

  auto balance = [&] {
    return com::orvane::core::SavedDataEncoding<double>::Decode(
               window.App().Settings().GetString("IN_GAME_CURRENCY_REFERENCE", "0"))
        .ValueOr(-1.0);
  };
  double before = 0.0;
  window.Script().WaitFrames(10).Do("note the balance", [&](engine::WindowSession&) { before = balance(); });
  window.Click("earn")
      .WaitUntil("the first amount label rises",
                 [&](engine::WindowSession&) { return engine.FindObject("CoinLabels")->Node().ChildCount() > 0; },
                 kShowcasePatience);
  window.Screenshot("showcase-economy.png")
      .WaitUntil("the reward coins are credited", [&](engine::WindowSession&) { return balance() >= before + 60.0; },
                 kShowcasePatience);
  window.Click("magnet")
      .WaitUntil("the magnet runs", [&](engine::WindowSession&) { return CoinManager::Instance->IsPlayerUsingMagnet(); },
                 kShowcasePatience)
      .WaitUntil("a world coin is pulled in and credited",
                 [&](engine::WindowSession&) { return balance() > before + 60.0; }, kShowcasePatience);
  window.Click("popUps")
      .WaitUntil("the pop-ups start",
                 [&](engine::WindowSession&) {
                   const CoinEarningController& popUps = *CoinEarningController::Instance;
                   return !popUps.CoinsInFlight().empty() || popUps.GetNumberOfCoinEarnedInThisLevel() > 0.0;
                 },
                 kShowcasePatience)
      .WaitFrames(20);
  window.Screenshot("showcase-economy-popups.png")
      .WaitUntil("every pop-up lands on the counter",
                 [&](engine::WindowSession&) {
                   return CoinEarningController::Instance->GetNumberOfCoinEarnedInThisLevel() == 75.0;
                 },
                 kShowcasePatience);
  window.Click("reward").WaitFrames(40);
  window.Screenshot("showcase-economy-reward.png")
      .WaitUntil("the reward is handed out",
                 [&](engine::WindowSession&) { return engine.FindComponent<EconomyShowcase>()->RewardsHandedOut() == 1; },
                 kShowcasePatience);
  window.Click("pause").WaitUntil("the game is paused",
                                  [&](engine::WindowSession&) { return GameManager::Instance->IsGamePaused(); },
                                  kShowcasePatience);
  window.Click("pauseOverlay")
      .WaitUntil("the game runs again",
                 [&](engine::WindowSession&) {
                   const GameManager& gm = *GameManager::Instance;
                   return !gm.IsPauseTransitionRunning() && gm.GetGameSpeed() == 1.0f;
                 },
                 kShowcasePatience);

  ASSERT_EQ(window.Run(), 0);
  EXPECT_TRUE(window.Script().Succeeded()) << window.Script().Failure();
  EXPECT_GT(balance(), before + 60.0 + 75.0);
}

}  // namespace
