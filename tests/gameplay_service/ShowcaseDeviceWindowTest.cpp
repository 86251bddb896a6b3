// The device showcase in the desktop window on a virtual X display, played with the real mouse.
// The suite is named "window" so that runs which cannot open windows leave it out.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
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
#include "gameplay_service/AudioManager.h"
#include "gameplay_service/DeviceInfoManager.h"

namespace {

// Waits are in wall seconds: on a loaded machine software rendering slows the frames a lot.
constexpr double kPatience = 90.0;
namespace xdo = engine::test::xdo;
using com::orvane::gameplay::service::AudioManager;
using com::orvane::gameplay::service::DeviceInfoManager;

TEST(window, TheDeviceShowcaseInALandscapeWindowFollowsTheMouseAndSwitchesTheMusic) {
  if (!engine::test::VirtualDisplay::Ensure()) GTEST_SKIP() << "no X display";
  engine::Log::SetConsoleEnabled(false);
  auto paced = std::make_unique<engine::PacedClock>(engine::PacedClock::kNominalDelta);
  engine::PacedClock* clock = paced.get();
  engine::EngineOptions engineOptions;
  engineOptions.clock = std::move(paced);
  engine::Engine engine(std::move(engineOptions));
  engine::Application& app = engine::Application::Install(engine);
  engine::UiSystem::Install(engine);
  engine.Service<engine::Input>()->SetScreenSize(640, 360);
  engine::SceneFileSource files{BOXING_SOURCE_DIR "/assets"};
  engine.Scenes().AddSource(files);
  engine::PointerTouchSource pointer;
  engine.Service<engine::Input>()->SetSource(&pointer);
  ASSERT_TRUE(engine.Scenes().LoadNow(engine, "ShowcaseDevice", engine::SceneLoadMode::Replace));

  auto centre = [&](const char* name) {
    return engine.FindObject(name)->GetComponent<engine::UIRect>()->ScreenRect().Center();
  };
  auto text = [&](const char* name) { return engine.FindObject(name)->GetComponent<engine::UILabel>()->text; };
  engine::test::WindowScript script;
  script.WaitFrames(10)
      .Do("press on the view", [](engine::WindowSession& s) {
        xdo::MouseTo(s, {320, 200});
        xdo::MouseDown();
      })
      .WaitUntil("the held touch shows", [&](engine::WindowSession&) {
        return text("touchText").find("0 held (320, 200)") != std::string::npos;
      }, kPatience)
      .Do("release", [](engine::WindowSession&) { xdo::MouseUp(); })
      .WaitUntil("the touch ended", [&](engine::WindowSession&) {
        return text("touchText").find("0 up (320, 200)") != std::string::npos;
      }, kPatience)
      .Do("press Music", [&](engine::WindowSession& s) {
        xdo::MouseTo(s, centre("music"));
        xdo::MouseDown();
      })
      .WaitFrames(3)
      .Do("release", [](engine::WindowSession&) { xdo::MouseUp(); })
      .WaitUntil("the music is off", [&](engine::WindowSession&) {
        return text("audioText").find("Music off") != std::string::npos;
      }, kPatience);

  engine::WindowOptions options;
  options.title = "ShowcaseDevice";
  options.width = 640;
  options.height = 360;
  options.x = 0;
  options.y = 0;
  options.clock = clock;
  options.mouse = &pointer;
  options.onFrame = script.Driver();
  ASSERT_EQ(engine::RunWindow(engine, options), 0);
  engine::Log::SetConsoleEnabled(true);
  EXPECT_TRUE(script.Succeeded()) << script.Failure();
  EXPECT_EQ(app.Settings().GetInt(AudioManager::IS_GAME_MUSIC_DISABLED), 1);
  ASSERT_NE(DeviceInfoManager::Instance.Get(), nullptr);
  EXPECT_FALSE(DeviceInfoManager::Instance->IsPortraitMode());
  EXPECT_EQ(DeviceInfoManager::Instance->GetDeviceClass(),
            com::orvane::gameplay::service::DeviceAspectClass::Android09x16);
}

}  // namespace
