// The demo ad in the desktop window on a virtual X display: the interstitial button is pressed with
// the real mouse, the ad's clip plays on the screen (its pixels change from one screenshot to the
// next), the skip button comes after 5 s, and skip and close are pressed with the mouse too. The
// suite's name holds "window" so that runs which cannot open windows leave it out.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/network/DeviceReachability.h"
#include "engine/ui/UIRect.h"
#include "engine/video/VideoScreen.h"
#include "engine/window/ShowcaseWindow.h"
#include "engine/window/VirtualDisplay.h"
#include "engine/window/WindowScript.h"
#include "engine/window/WindowSession.h"
#include "gameplay_service/UniversalAdsController.h"
#include "gameplay_service/showcase/AdsShowcase.h"

namespace com::orvane::gameplay::service {
namespace {

using engine::test::kShowcasePatience;
using engine::test::Near;
using engine::test::Rgb;

// The calls on the window below only queue steps; nothing is played until Run near the end. The
// steps capture the locals by reference and pass results on through them, so those locals must
// outlive Run.
TEST(ads_window, TheDemoAdPlaysItsClipWithSkipAndCloseButtons) {
  if (!engine::test::VirtualDisplay::Ensure()) GTEST_SKIP() << "no X display";
  // Made before the scene loads and kept to the end of the test, so the ads see a connection
  // whatever the machine's real network is.
  engine::ForcedReachability online(engine::InternetReachability::ReachableViaLocalAreaNetwork);
  engine::test::ShowcaseWindow window(450, 1000);
  ASSERT_TRUE(window.Load("ShowcaseAds"));
  engine::Engine& engine = window.GetEngine();

  // Dereferences the result unchecked, so it is meant for names that the loaded scene holds.
  auto object = [&](const char* name) -> engine::SceneObject& { return *engine.FindObject(name); };
  UniversalAdsController* ads = nullptr;
  engine::VideoClipPlayer* player = nullptr;
  engine::VideoScreen* screen = nullptr;
  auto events = [&] { return engine.FindObject("Showcase")->GetComponent<AdsShowcase>()->Events(); };

  // Filled by the first screenshot step and read by later ones. The rectangle is kept because the
  // after-ad picture is sampled once the clip has stopped.
  engine::RgbaImage first;
  engine::Vec2 video;  // the clip's rectangle, sampled on a grid
  engine::PixelRect videoRect;
  double firstShotTime = 0.0;
  // The pointers stay null until this step runs, so later steps may use them but code that queues
  // steps may not.
  window.Script().WaitFrames(10).Do("find the ad", [&](engine::WindowSession&) {
    ads = UniversalAdsController::Instance.Get();
    player = object("Ads").GetComponent<engine::VideoClipPlayer>();
  });
  window.Click("interstitial")
      .WaitUntil("the ad's clip is on its screen",
                 [&](engine::WindowSession&) {
                   // The screen is looked up once its object is shown. Waiting for more than three
                   // copies means that several clip frames have reached it, so the first
                   // screenshot is not of an empty surface.
                   if (!window.Shown("AdVideo")) return false;
                   screen = object("AdVideo").GetComponent<engine::VideoScreen>();
                   return screen->Copies() > 3;
                 }, kShowcasePatience);
  window.Screenshot("window/ad-clip-1.png")
      .Do("keep it", [&](engine::WindowSession& s) {
        first = s.LastScreenshot();
        firstShotTime = player->PlaybackTime();
        videoRect = object("AdVideo").GetComponent<engine::UIRect>()->ScreenRect();
        video = videoRect.Center();
        EXPECT_FALSE(window.Shown("skipButton"));
      })
      .WaitUntil("half a second of the clip later", [&](engine::WindowSession&) { return player->PlaybackTime() > firstShotTime + 0.5; },
                 kShowcasePatience);
  window.Screenshot("window/ad-clip-2.png")
      .Do("the clip moved", [&](engine::WindowSession& s) {
        const engine::RgbaImage& second = s.LastScreenshot();
        // An ASSERT inside a step leaves that step and not the whole test. Equal widths are needed
        // because the same positions are sampled in both pictures.
        ASSERT_EQ(second.width, first.width);
        int changed = 0, samples = 0, black = 0;
        // Samples a 9 by 9 grid at tenths of the rectangle, leaving out its edges: 81 points. With
        // whole-number division at least 9 must change (81 / 10 is 8) and at most 39 may be black
        // (81 / 2 is 40).
        for (int i = 1; i < 10; ++i) {
          for (int j = 1; j < 10; ++j) {
            const engine::Vec2 at{videoRect.min.x + videoRect.Width() * static_cast<float>(i) / 10.0f,
                                  videoRect.min.y + videoRect.Height() * static_cast<float>(j) / 10.0f};
            const Rgb a = window.PixelAt(first, at), b = window.PixelAt(second, at);
            ++samples;
            // A difference within 8 counts as unchanged, so slight colour noise is not taken for
            // movement.
            changed += Near(a, b, 8) ? 0 : 1;
            black += Near(b, {0, 0, 0}, 4) ? 1 : 0;
          }
        }
        EXPECT_GT(changed, samples / 10) << changed << " of " << samples << " sampled pixels changed";
        EXPECT_LT(black, samples / 2) << "the clip's screen is mostly black: " << black << " of " << samples;
        EXPECT_FALSE(window.Shown("skipButton"));
      })
      .WaitUntil("the skip button after 5 s", [&](engine::WindowSession&) { return window.Shown("skipButton"); }, kShowcasePatience)
      .Do("skip is only now shown", [&](engine::WindowSession&) { EXPECT_GE(player->PlaybackTime(), 5.0); })
      .WaitFrames(3);
  window.Screenshot("window/ad-skip.png").Do("the skip button shows", [&](engine::WindowSession& s) {
    // Sampled 40 units left of the centre, on the button's grey face.
    const Rgb skip = window.PixelAt(s.LastScreenshot(), window.Centre("skipButton") + engine::Vec2{-40.0f, 0.0f});
    EXPECT_TRUE(Near(skip, {0x60, 0x60, 0x60}, 16)) << "skip button " << skip;
  });
  window.Click("skipButton")
      .WaitUntil("the after-ad picture and the close button",
                 [&](engine::WindowSession&) {
                   // All three must hold in the same frame, so the step passes once the clip has
                   // really stopped behind the picture.
                   return window.Shown("AfterAdImage") && window.Shown("closeButton") && !player->IsPlaying();
                 },
                 kShowcasePatience)
      .WaitFrames(3);
  window.Screenshot("window/ad-after.png").Do("the picture and the close button show", [&](engine::WindowSession& s) {
    // 35% of the width left of the centre lies 15% in from the left edge, which falls on the green
    // of the picture.
    const Rgb card = window.PixelAt(s.LastScreenshot(), video + engine::Vec2{-videoRect.Width() * 0.35f, 0.0f});
    EXPECT_TRUE(Near(card, {41, 158, 92}, 24)) << "after-ad picture " << card;
    const Rgb close = window.PixelAt(s.LastScreenshot(), window.Centre("closeButton") + engine::Vec2{-40.0f, 0.0f});
    EXPECT_TRUE(Near(close, {0xA0, 0x30, 0x30}, 16)) << "close button " << close;
    EXPECT_FALSE(window.Shown("skipButton"));
  });
  window.Click("closeButton")
      .WaitUntil("the ad is gone", [&](engine::WindowSession&) { return !window.Shown("AdCamera"); }, kShowcasePatience);

  // Plays the queued steps. A failed wait is reported by the script and not by this return value
  // alone, hence the second check.
  ASSERT_EQ(window.Run(), 0);
  EXPECT_TRUE(window.Script().Succeeded()) << window.Script().Failure();
  ASSERT_NE(ads, nullptr);
  // The lambda returns the list by value; binding it to a const reference keeps that copy alive to
  // the end of the test.
  const auto& seen = events();
  // Guards the size() - 2 below, which would wrap around on a shorter list. Earlier events may
  // precede the last two.
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[seen.size() - 2], "interstitial skipped");
  EXPECT_EQ(seen.back(), "interstitial closed");
}

}  // namespace
}  // namespace com::orvane::gameplay::service
