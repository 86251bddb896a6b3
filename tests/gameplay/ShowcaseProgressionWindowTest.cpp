// The progression showcase in the desktop window on a virtual X display, played with the real
// mouse. The suite is named "window" so that runs which cannot open windows leave it out.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/MathFunction.h"
#include "engine/animation/Animator.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/device/Vibration.h"
#include "engine/input/Input.h"
#include "engine/input/PointerTouchSource.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneFileSource.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/window/PacedClock.h"
#include "engine/window/VirtualDisplay.h"
#include "engine/window/WindowRunner.h"
#include "engine/window/WindowScript.h"
#include "engine/window/WindowSession.h"
#include "gameplay/SkillTree.h"
#include "gameplay/UserRetensionManager.h"

namespace {

// Waits are in wall seconds: on a loaded machine software rendering slows the frames a lot.
constexpr double kPatience = 90.0;
namespace xdo = engine::test::xdo;

TEST(window, TheRealMouseUpgradesASkillStartsAPowerUpVibratesAndClaimsAReturnReward) {
  if (!engine::test::VirtualDisplay::Ensure()) GTEST_SKIP() << "no X display";
  engine::Log::SetConsoleEnabled(false);
  auto paced = std::make_unique<engine::PacedClock>(engine::PacedClock::kNominalDelta);
  engine::PacedClock* clock = paced.get();
  engine::EngineOptions engineOptions;
  engineOptions.clock = std::move(paced);
  engine::Engine engine(std::move(engineOptions));
  engine::Application::Install(engine);
  engine::UiSystem::Install(engine);
  engine.Service<engine::Input>()->SetScreenSize(360, 800);
  engine::SceneFileSource files{BOXING_SOURCE_DIR "/assets"};
  engine.Scenes().AddSource(files);
  engine::PointerTouchSource pointer;
  engine.Service<engine::Input>()->SetSource(&pointer);
  ASSERT_TRUE(engine.Scenes().LoadNow(engine, "ShowcaseProgression", engine::SceneLoadMode::Replace));

  auto centre = [&](const char* name) {
    return engine.FindObject(name)->GetComponent<engine::UIRect>()->ScreenRect().Center();
  };
  auto text = [&](const char* name) { return engine.FindObject(name)->GetComponent<engine::UILabel>()->text; };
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
  engine::test::WindowScript script;
  script.WaitFrames(10);
  click(script, "powerUp")
      .WaitUntil("the skill label shows level 1", [&](engine::WindowSession&) {
        return text("skillText").find("level 1/10  stat 11.00") != std::string::npos;
      }, kPatience);
  click(script, "magnet")
      .WaitUntil("the power-up counts down", [&](engine::WindowSession&) {
        return text("powerUpText").find("s left") != std::string::npos;
      }, kPatience);
  click(script, "vibrate")
      .WaitUntil("the vibration was asked for",
                 [&](engine::WindowSession&) { return engine::Vibration::Of(engine).RequestCount() == 1; }, kPatience);
  // F6 simulates two hours away; the panel then grows in, and its double claim is clicked.
  using com::orvane::gameplay::UserRetensionManager;
  engine::SceneObject* panel = nullptr;
  for (const auto& o : engine.Objects()) {
    if (o->Name() == "ReturnRewardPanel") panel = o.get();
  }
  ASSERT_NE(panel, nullptr);
  int64_t shown = 0;
  script.Do("point into the window", [&](engine::WindowSession& s) { xdo::MouseTo(s, centre("vibrate")); })
      .Do("F6", [](engine::WindowSession&) { xdo::Key("F6"); })
      .WaitUntil("the return-reward panel has grown in", [&](engine::WindowSession&) {
        engine::Animator* animator = panel->GetComponent<engine::Animator>();
        return panel->ActiveSelf() && animator && animator->IsInState("Shown");
      }, kPatience)
      .Do("note the reward", [&](engine::WindowSession&) { shown = UserRetensionManager::Instance->ShownReward(); });
  click(script, "claimRewardTwice")
      .WaitUntil("twice the reward reached the balance", [&](engine::WindowSession&) {
        return shown > 0 && !panel->ActiveSelf() &&
               text("coinText") == com::orvane::core::MathFunction::GetCurrencyInFormat(static_cast<double>(2 * shown));
      }, kPatience);

  engine::WindowOptions options;
  options.title = "ShowcaseProgression";
  options.width = 360;
  options.height = 800;
  options.x = 0;
  options.y = 0;
  options.clock = clock;
  options.mouse = &pointer;
  options.onFrame = script.Driver();
  ASSERT_EQ(engine::RunWindow(engine, options), 0);
  engine::Log::SetConsoleEnabled(true);
  EXPECT_TRUE(script.Succeeded()) << script.Failure();
  EXPECT_EQ(engine.FindComponent<com::orvane::gameplay::SkillTree>()->GetCurrentLevelOfSkill("Power"), 1);
}

}  // namespace
