// The economy showcase in the desktop window on a virtual X display, played with the real mouse.
// The suite is named "window" so that runs which cannot open windows leave it out.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/SavedDataEncoding.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/PointerTouchSource.h"
#include "engine/log/Log.h"
#include "engine/physics/components/Physics.h"
#include "engine/scene/SceneFileSource.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/PacedClock.h"
#include "engine/window/VirtualDisplay.h"
#include "engine/window/WindowRunner.h"
#include "engine/window/WindowScript.h"
#include "engine/window/WindowSession.h"
#include "gameplay/CoinEarningController.h"
#include "gameplay/CoinManager.h"
#include "gameplay/GameManager.h"
#include "gameplay/showcase/EconomyShowcase.h"

namespace {

// Waits are in wall seconds: on a loaded machine software rendering slows the frames a lot.
constexpr double kPatience = 90.0;
namespace xdo = engine::test::xdo;
using com::orvane::gameplay::CoinEarningController;
using com::orvane::gameplay::CoinManager;
using com::orvane::gameplay::EconomyShowcase;
using com::orvane::gameplay::GameManager;

// The steps are only queued while the script is built; they run frame by frame inside RunWindow.
// Their lambdas hold the locals of this test by reference, so everything they use must be declared
// outside the steps and live until RunWindow returns.
TEST(window, TheRealMouseEarnsCoinsFliesPopUpsShowersARewardPullsCoinsInAndPauses) {
  if (!engine::test::VirtualDisplay::Ensure()) GTEST_SKIP() << "no X display";
  engine::Log::SetConsoleEnabled(false);
  auto paced = std::make_unique<engine::PacedClock>(engine::PacedClock::kNominalDelta);
  // Taken before the pointer is moved away: the engine gets the ownership, while the window
  // options below need the same clock object.
  engine::PacedClock* clock = paced.get();
  engine::EngineOptions engineOptions;
  engineOptions.clock = std::move(paced);
  engine::Engine engine(std::move(engineOptions));
  engine::Application& app = engine::Application::Install(engine);
  engine::UiSystem::Install(engine);
  engine::Physics::Install(engine);
  // The same size as the window asked for below, so that button positions fit what the window
  // shows.
  engine.Service<engine::Input>()->SetScreenSize(360, 800);
  engine::SceneFileSource files{BOXING_SOURCE_DIR "/assets"};
  engine.Scenes().AddSource(files);
  engine::PointerTouchSource pointer;
  // The window options below name this same object: the window feeds the mouse into it and the
  // engine's input reads it as touches.
  engine.Service<engine::Input>()->SetSource(&pointer);
  ASSERT_TRUE(engine.Scenes().LoadNow(engine, "ShowcaseEconomy", engine::SceneLoadMode::Replace));

  // Text that cannot be decoded gives -1 instead of an error, so a wait that polls for a higher
  // balance simply goes on.
  auto balance = [&] {
    return com::orvane::core::SavedDataEncoding<double>::Decode(
               app.Settings().GetString("IN_GAME_CURRENCY_REFERENCE", "0"))
        .ValueOr(-1.0);
  };
  auto centre = [&](const char* name) {
    return engine.FindObject(name)->GetComponent<engine::UIRect>()->ScreenRect().Center();
  };
  // Queues press and release as separate steps with frames between them, so that the engine sees
  // the button held before it is let go. The name is captured by value because the parameter is
  // gone when the step runs, and the centre is looked up at that moment, not when the step is
  // queued.
  auto click = [&](engine::test::WindowScript& script, const char* button) -> engine::test::WindowScript& {
    return script
        .Do(std::string("press ") + button,
            [&, button](engine::WindowSession& s) {
              xdo::MouseTo(s, centre(button));
              xdo::MouseDown();
            })
        .WaitFrames(3)
        .Do("release", [](engine::WindowSession&) { xdo::MouseUp(); })
        .WaitFrames(3);
  };
  // Filled in by the first step, before any click, so that the later waits measure gains and do
  // not depend on the starting balance.
  double before = 0.0;
  engine::test::WindowScript script;
  script.WaitFrames(10).Do("note the balance", [&](engine::WindowSession&) { before = balance(); });
  // The wait uses "at least" because falling world coins may be credited along with the 60.
  click(script, "earn")
      .WaitUntil("the first amount label rises",
                 [&](engine::WindowSession&) { return engine.FindObject("CoinLabels")->Node().ChildCount() > 0; },
                 kPatience)
      .Do("screenshot", [&](engine::WindowSession& s) { s.RequestScreenshot(BOXING_TEST_BINARY_DIR "/showcase-economy.png"); })
      .WaitFrames(2)
      .WaitUntil("the reward coins are credited", [&](engine::WindowSession&) { return balance() >= before + 60.0; },
                 kPatience);
  // Strictly more than the 60 of the step before, which cannot satisfy this alone: something from
  // the world has to be added.
  click(script, "magnet")
      .WaitUntil("the magnet runs", [&](engine::WindowSession&) { return CoinManager::Instance->IsPlayerUsingMagnet(); },
                 kPatience)
      .WaitUntil("a world coin is pulled in and credited",
                 [&](engine::WindowSession&) { return balance() > before + 60.0; }, kPatience);
  click(script, "popUps")
      .WaitUntil("the pop-ups start",
                 [&](engine::WindowSession&) {
                   const CoinEarningController& popUps = *CoinEarningController::Instance;
                   // The second half also accepts pop-ups that have already landed by the time
                   // this is checked.
                   return !popUps.CoinsInFlight().empty() || popUps.GetNumberOfCoinEarnedInThisLevel() > 0.0;
                 },
                 kPatience)
      .WaitFrames(20)
      .Do("screenshot", [&](engine::WindowSession& s) { s.RequestScreenshot(BOXING_TEST_BINARY_DIR "/showcase-economy-popups.png"); })
      .WaitUntil("every pop-up lands on the counter",
                 [&](engine::WindowSession&) {
                   // This counter holds only pop-up earnings, so world coins cannot disturb the
                   // exact comparison.
                   return CoinEarningController::Instance->GetNumberOfCoinEarnedInThisLevel() == 75.0;
                 },
                 kPatience);
  // The 40 frames let the shower spread out before the picture is taken.
  click(script, "reward")
      .WaitFrames(40)
      .Do("screenshot", [&](engine::WindowSession& s) { s.RequestScreenshot(BOXING_TEST_BINARY_DIR "/showcase-economy-reward.png"); })
      .WaitUntil("the reward is handed out",
                 [&](engine::WindowSession&) { return engine.FindComponent<EconomyShowcase>()->RewardsHandedOut() == 1; },
                 kPatience);
  click(script, "pause")
      .WaitUntil("the game is paused", [&](engine::WindowSession&) { return GameManager::Instance->IsGamePaused(); },
                 kPatience);
  click(script, "pauseOverlay")
      .WaitUntil("the game runs again",
                 [&](engine::WindowSession&) {
                   const GameManager& gm = *GameManager::Instance;
                   // Both parts are needed: just after the click the transition may not have
                   // begun, and then only the speed shows that the game is not yet running
                   // normally.
                   return !gm.IsPauseTransitionRunning() && gm.GetGameSpeed() == 1.0f;
                 },
                 kPatience);

  engine::WindowOptions options;
  options.title = "ShowcaseEconomy";
  options.width = 360;
  options.height = 800;
  options.x = 0;
  options.y = 0;
  options.clock = clock;
  options.mouse = &pointer;
  // Hands the queued steps to the window, which calls the driver on its frames.
  options.onFrame = script.Driver();
  ASSERT_EQ(engine::RunWindow(engine, options), 0);
  engine::Log::SetConsoleEnabled(true);
  // The exit code above does not tell whether a wait ran out, so the script's own result is
  // checked too, with the failing step as message.
  EXPECT_TRUE(script.Succeeded()) << script.Failure();
  // 60 + 75 = 135: from a noted balance of 100 it must end above 235, as the world coins and the
  // reward come on top.
  EXPECT_GT(balance(), before + 60.0 + 75.0);
}

}  // namespace
