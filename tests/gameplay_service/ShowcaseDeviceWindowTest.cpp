// The device showcase in the desktop window on a virtual X display, played with the real mouse.
// The suite is named "window" so that runs which cannot open windows leave it out.

#include <gtest/gtest.h>

#include <string>

#include "engine/app/Application.h"
#include "engine/window/ShowcaseWindow.h"
#include "engine/window/VirtualDisplay.h"
#include "engine/window/WindowScript.h"
#include "engine/window/WindowSession.h"
#include "gameplay_service/AudioManager.h"
#include "gameplay_service/DeviceInfoManager.h"

namespace {

namespace xdo = engine::test::xdo;
using com::orvane::gameplay::service::AudioManager;
using com::orvane::gameplay::service::DeviceInfoManager;
using engine::test::kShowcasePatience;

// Covers two input paths, raw pointer events on the view and a click on the music button, then
// checks the saved setting and the device class after the window closes.
TEST(window, TheDeviceShowcaseInALandscapeWindowFollowsTheMouseAndSwitchesTheMusic) {
  if (!engine::test::VirtualDisplay::Ensure()) GTEST_SKIP() << "no X display";
  engine::test::ShowcaseWindow window(640, 360);
  ASSERT_TRUE(window.Load("ShowcaseDevice"));

  // The steps queue up here and play during Run, so the lambdas may capture window by reference:
  // it outlives them.
  window.Script()
      .WaitFrames(10)
      .Do("press on the view", [](engine::WindowSession& s) {
        xdo::MouseTo(s, {320, 200});
        // The button stays down until the label reports the hold; releasing in the same step could
        // end the touch before the held text was seen.
        xdo::MouseDown();
      })
      .WaitUntil("the held touch shows", [&](engine::WindowSession&) { return window.LabelHas("touchText", "0 held (320, 200)"); },
                 kShowcasePatience)
      .Do("release", [](engine::WindowSession&) { xdo::MouseUp(); })
      .WaitUntil("the touch ended", [&](engine::WindowSession&) { return window.LabelHas("touchText", "0 up (320, 200)"); },
                 kShowcasePatience);
  window.Click("music").WaitUntil(
      "the music is off", [&](engine::WindowSession&) { return window.LabelHas("audioText", "Music off"); }, kShowcasePatience);

  ASSERT_EQ(window.Run(), 0);
  EXPECT_TRUE(window.Script().Succeeded()) << window.Script().Failure();
  // The stored flag is inverted: 1 means the music is off, matching the label.
  EXPECT_EQ(window.App().Settings().GetInt(AudioManager::IS_GAME_MUSIC_DISABLED), 1);
  ASSERT_NE(DeviceInfoManager::Instance.Get(), nullptr);
  EXPECT_FALSE(DeviceInfoManager::Instance->IsPortraitMode());
  // The class ignores orientation: 640 by 360 is 16:9, which counts as 9x16 although the window is
  // landscape.
  EXPECT_EQ(DeviceInfoManager::Instance->GetDeviceClass(),
            com::orvane::gameplay::service::DeviceAspectClass::Android09x16);
}

}  // namespace
