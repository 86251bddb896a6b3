// The demo ad in the desktop window on a virtual X display: the interstitial button is pressed with
// the real mouse, the ad's clip plays on the screen (its pixels change from one screenshot to the
// next), the skip button comes after 5 s, and skip and close are pressed with the mouse too. The
// suite's name holds "window" so that runs which cannot open windows leave it out.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/PointerTouchSource.h"
#include "engine/log/Log.h"
#include "engine/network/DeviceReachability.h"
#include "engine/scene/SceneFileSource.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/video/VideoScreen.h"
#include "engine/window/PacedClock.h"
#include "engine/window/VirtualDisplay.h"
#include "engine/window/WindowRunner.h"
#include "engine/window/WindowScript.h"
#include "engine/window/WindowSession.h"
#include "gameplay_service/UniversalAdsController.h"
#include "gameplay_service/showcase/AdsShowcase.h"

namespace com::orvane::gameplay::service {
namespace {

// Waits are in wall seconds: on a loaded machine software rendering slows the frames a lot.
constexpr double kPatience = 90.0;
constexpr int kWidth = 450;
constexpr int kHeight = 1000;
namespace xdo = engine::test::xdo;

struct Rgb {
  int r, g, b;
};

Rgb PixelAt(const engine::RgbaImage& image, engine::Vec2 at) {
  const int x = static_cast<int>(at.x);
  const int y = image.height - 1 - static_cast<int>(at.y);  // screenshot rows run from the top
  const uint8_t* p = image.At(x, y);
  return {p[0], p[1], p[2]};
}

bool Near(Rgb p, Rgb want, int tolerance = 16) {
  return std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance && std::abs(p.b - want.b) <= tolerance;
}

std::string Text(Rgb p) {
  return "(" + std::to_string(p.r) + ", " + std::to_string(p.g) + ", " + std::to_string(p.b) + ")";
}

TEST(ads_window, TheDemoAdPlaysItsClipWithSkipAndCloseButtons) {
  if (!engine::test::VirtualDisplay::Ensure()) GTEST_SKIP() << "no X display";
  engine::ForcedReachability online(engine::InternetReachability::ReachableViaLocalAreaNetwork);
  engine::Log::SetConsoleEnabled(false);
  auto paced = std::make_unique<engine::PacedClock>(engine::PacedClock::kNominalDelta);
  engine::PacedClock* clock = paced.get();
  engine::EngineOptions engineOptions;
  engineOptions.clock = std::move(paced);
  engine::Engine engine(std::move(engineOptions));
  engine::Application::Install(engine);
  engine::UiSystem::Install(engine);
  engine.Service<engine::Input>()->SetScreenSize(kWidth, kHeight);
  engine::SceneFileSource files{BOXING_SOURCE_DIR "/assets"};
  engine.Scenes().AddSource(files);
  engine::PointerTouchSource pointer;
  engine.Service<engine::Input>()->SetSource(&pointer);
  ASSERT_TRUE(engine.Scenes().LoadNow(engine, "ShowcaseAds", engine::SceneLoadMode::Replace));

  auto object = [&](const char* name) -> engine::SceneObject& { return *engine.FindObject(name); };
  auto centre = [&](const char* name) { return object(name).GetComponent<engine::UIRect>()->ScreenRect().Center(); };
  // Searches find active objects only: one not found is not shown.
  auto shown = [&](const char* name) {
    const engine::SceneObject* o = engine.FindObject(name);
    return o && o->ActiveInHierarchy();
  };
  UniversalAdsController* ads = nullptr;
  engine::VideoClipPlayer* player = nullptr;
  engine::VideoScreen* screen = nullptr;
  auto events = [&] { return engine.FindObject("Showcase")->GetComponent<AdsShowcase>()->Events(); };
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

  const std::filesystem::path out = std::filesystem::path(BOXING_TEST_BINARY_DIR) / "window";
  engine::RgbaImage first;
  engine::Vec2 video;  // the clip's rectangle, sampled on a grid
  engine::PixelRect videoRect;
  double firstShotTime = 0.0;
  engine::test::WindowScript script;
  script.WaitFrames(10).Do("find the ad", [&](engine::WindowSession&) {
    ads = UniversalAdsController::Instance.Get();
    player = object("Ads").GetComponent<engine::VideoClipPlayer>();
  });
  click(script, "interstitial")
      .WaitUntil("the ad's clip is on its screen",
                 [&](engine::WindowSession&) {
                   if (!shown("AdVideo")) return false;
                   screen = object("AdVideo").GetComponent<engine::VideoScreen>();
                   return screen->Copies() > 3;
                 }, kPatience)
      .Do("first screenshot", [&](engine::WindowSession& s) { s.RequestScreenshot(out / "ad-clip-1.png"); })
      .WaitFrames(1)
      .Do("keep it", [&](engine::WindowSession& s) {
        first = s.LastScreenshot();
        firstShotTime = player->PlaybackTime();
        videoRect = object("AdVideo").GetComponent<engine::UIRect>()->ScreenRect();
        video = videoRect.Center();
        EXPECT_FALSE(shown("skipButton"));
      })
      .WaitUntil("half a second of the clip later", [&](engine::WindowSession&) { return player->PlaybackTime() > firstShotTime + 0.5; },
                 kPatience)
      .Do("second screenshot", [&](engine::WindowSession& s) { s.RequestScreenshot(out / "ad-clip-2.png"); })
      .WaitFrames(1)
      .Do("the clip moved", [&](engine::WindowSession& s) {
        const engine::RgbaImage& second = s.LastScreenshot();
        ASSERT_EQ(second.width, first.width);
        int changed = 0, samples = 0, black = 0;
        for (int i = 1; i < 10; ++i) {
          for (int j = 1; j < 10; ++j) {
            const engine::Vec2 at{videoRect.min.x + videoRect.Width() * static_cast<float>(i) / 10.0f,
                                  videoRect.min.y + videoRect.Height() * static_cast<float>(j) / 10.0f};
            const Rgb a = PixelAt(first, at), b = PixelAt(second, at);
            ++samples;
            changed += Near(a, b, 8) ? 0 : 1;
            black += Near(b, {0, 0, 0}, 4) ? 1 : 0;
          }
        }
        EXPECT_GT(changed, samples / 10) << changed << " of " << samples << " sampled pixels changed";
        EXPECT_LT(black, samples / 2) << "the clip's screen is mostly black: " << black << " of " << samples;
        EXPECT_FALSE(shown("skipButton"));
      })
      .WaitUntil("the skip button after 5 s", [&](engine::WindowSession&) { return shown("skipButton"); }, kPatience)
      .Do("skip is only now shown", [&](engine::WindowSession&) { EXPECT_GE(player->PlaybackTime(), 5.0); })
      .WaitFrames(3)
      .Do("third screenshot", [&](engine::WindowSession& s) { s.RequestScreenshot(out / "ad-skip.png"); })
      .WaitFrames(1)
      .Do("the skip button shows", [&](engine::WindowSession& s) {
        const Rgb skip = PixelAt(s.LastScreenshot(), centre("skipButton") + engine::Vec2{-40.0f, 0.0f});
        EXPECT_TRUE(Near(skip, {0x60, 0x60, 0x60})) << "skip button " << Text(skip);
      });
  click(script, "skipButton")
      .WaitUntil("the after-ad picture and the close button",
                 [&](engine::WindowSession&) { return shown("AfterAdImage") && shown("closeButton") && !player->IsPlaying(); },
                 kPatience)
      .WaitFrames(3)
      .Do("fourth screenshot", [&](engine::WindowSession& s) { s.RequestScreenshot(out / "ad-after.png"); })
      .WaitFrames(1)
      .Do("the picture and the close button show", [&](engine::WindowSession& s) {
        const Rgb card = PixelAt(s.LastScreenshot(), video + engine::Vec2{-videoRect.Width() * 0.35f, 0.0f});
        EXPECT_TRUE(Near(card, {41, 158, 92}, 24)) << "after-ad picture " << Text(card);
        const Rgb close = PixelAt(s.LastScreenshot(), centre("closeButton") + engine::Vec2{-40.0f, 0.0f});
        EXPECT_TRUE(Near(close, {0xA0, 0x30, 0x30})) << "close button " << Text(close);
        EXPECT_FALSE(shown("skipButton"));
      });
  click(script, "closeButton")
      .WaitUntil("the ad is gone", [&](engine::WindowSession&) { return !shown("AdCamera"); }, kPatience);

  engine::WindowOptions options;
  options.title = "ShowcaseAds";
  options.width = kWidth;
  options.height = kHeight;
  options.x = 0;
  options.y = 0;
  options.clock = clock;
  options.mouse = &pointer;
  options.onFrame = script.Driver();
  ASSERT_EQ(engine::RunWindow(engine, options), 0);
  engine::Log::SetConsoleEnabled(true);
  EXPECT_TRUE(script.Succeeded()) << script.Failure();
  ASSERT_NE(ads, nullptr);
  const auto& seen = events();
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[seen.size() - 2], "interstitial skipped");
  EXPECT_EQ(seen.back(), "interstitial closed");
}

}  // namespace
}  // namespace com::orvane::gameplay::service
