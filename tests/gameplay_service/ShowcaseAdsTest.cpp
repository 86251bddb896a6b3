/*
 * Plays the ads showcase scene without a display, from taps on its buttons to the texts it shows.
 * Each test builds a run, which forces the network state, installs the services, loads the scene
 * and runs its first frame. A tap is scripted on the touch source for the coming frame and goes
 * through the input and the UI to the button under it. Results are read back from labels, from
 * which objects are shown and from the showcase's list of events. Time moves only when frames are
 * run, so waits are limits in frames.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/app/Application.h"
#include "engine/asset/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedTouchSource.h"
#include "engine/log/Log.h"
#include "engine/network/DeviceReachability.h"
#include "engine/scene/SceneFileSource.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/video/VideoScreen.h"
#include "gameplay_service/NetworkReachabilityController.h"
#include "gameplay_service/UniversalAdsController.h"
#include "gameplay_service/showcase/AdsShowcase.h"

namespace com::orvane::gameplay::service {
namespace {

// Frames in one second of game time; the default limit of RunUntil is thus 1800 frames.
constexpr int kSecond = 60;

// The showcase scene from the game's assets, played by scripted taps on its buttons.
struct ShowcaseRun {
  // Declared before the engine, so the forced state is in place before the scene starts and lasts
  // until the engine is gone.
  engine::ForcedReachability device;
  engine::LogCapture log;
  engine::Engine engine;
  engine::Application& app = engine::Application::Install(engine);
  engine::UiSystem& ui = engine::UiSystem::Install(engine);
  // The pointer is used unchecked, so the input service must be registered by this point, and the
  // touch source below needs it.
  engine::Input& input = *engine.Service<engine::Input>();
  engine::ScriptedTouchSource& touches = input.UseSource<engine::ScriptedTouchSource>();
  engine::SceneFileSource files{BOXING_SOURCE_DIR "/assets"};

  explicit ShowcaseRun(bool online = true)
      : device(online ? engine::InternetReachability::ReachableViaLocalAreaNetwork
                      : engine::InternetReachability::NotReachable) {
    input.SetScreenSize(1080, 2400);
    engine.Scenes().AddSource(files);
    std::string error;
    EXPECT_TRUE(engine.Scenes().LoadNow(engine, "ShowcaseAds", engine::SceneLoadMode::Replace, &error)) << error;
    engine.RunFrame();
  }

  // Throws on an unknown name, so a renamed scene object fails the test with its name instead of a
  // null access.
  engine::SceneObject& Find(const std::string& name) const {
    engine::SceneObject* o = engine.FindObject(name);
    if (!o) throw std::runtime_error("no object " + name);
    return *o;
  }
  // A tap in the middle of the button: down in the next frame, up in the one after, which clicks.
  void Tap(const std::string& button) {
    // Only the button's place is looked up. Whether the tap reaches the button depends on what
    // lies on top of it at that point.
    const engine::Vec2 centre = Find(button).GetComponent<engine::UIRect>()->ScreenRect().Center();
    touches.Tap(engine.GetTime().FrameCount() + 1, centre);
    engine.RunFrames(2);
  }
  std::string Text(const std::string& label) const { return Find(label).GetComponent<engine::UILabel>()->text; }
  // A missing object and an inactive one both count as not shown, so this can be asked before the
  // object exists.
  bool Shown(const std::string& name) const {
    const engine::SceneObject* o = engine.FindObject(name);
    return o && o->ActiveInHierarchy();
  }
  template <class F>
  bool RunUntil(F&& done, int limit = 30 * kSecond) {
    // The condition is tested before each frame, so one that already holds costs no frames. The
    // second call after the loop lets a condition met in the very last frame count.
    for (int n = 0; n < limit && !done(); ++n) engine.RunFrame();
    return done();
  }
  const AdsShowcase& Showcase() const { return *Find("Showcase").GetComponent<AdsShowcase>(); }
  std::string LastEvent() const {
    const auto& events = Showcase().Events();
    return events.empty() ? "" : events.back();
  }
};

TEST(ShowcaseAds, TheThreeAdButtonsShowAnInterstitialARewardedAdAndTheBanner) {
  ShowcaseRun run;
  EXPECT_EQ(run.Text("statusText"), "Network: connected\nInterstitial ready: yes   Rewarded ready: yes");

  run.Tap("interstitial");
  EXPECT_TRUE(run.Shown("AdCamera"));
  ASSERT_TRUE(run.Shown("AdVideo"));
  const engine::VideoScreen& adScreen = *run.Find("AdVideo").GetComponent<engine::VideoScreen>();
  const engine::VideoScreen& introScreen = *run.Find("IntroVideo").GetComponent<engine::VideoScreen>();
  EXPECT_NE(run.Text("statusText").find("An ad is on screen"), std::string::npos);
  run.Tap("rewarded");  // under the ad: the tap does not reach it
  EXPECT_FALSE(run.log.Contains("'RewardedVideAd' not ready yet. Please use 'IsRewardedVideoAdReady' to ensure to show your ad"));
  ASSERT_TRUE(run.RunUntil([&] { return run.Shown("skipButton"); }));
  // Skipping does not close the ad. It brings up the closing image, and a second tap, on the close
  // button, takes the ad camera away.
  run.Tap("skipButton");
  EXPECT_EQ(run.LastEvent(), "interstitial skipped");
  EXPECT_TRUE(run.Shown("AfterAdImage"));
  run.Tap("closeButton");
  EXPECT_EQ(run.LastEvent(), "interstitial closed");
  EXPECT_FALSE(run.Shown("AdCamera"));

  run.Tap("rewarded");
  // The close button of the rewarded ad comes with its completion, so that event is already the
  // last one before anything is tapped.
  ASSERT_TRUE(run.RunUntil([&] { return run.Shown("closeButton"); }));
  EXPECT_EQ(run.LastEvent(), "rewarded ad completed");
  run.Tap("closeButton");
  EXPECT_EQ(run.LastEvent(), "rewarded ad closed");
  EXPECT_EQ(run.Text("eventsText"),
            "interstitial skipped\ninterstitial closed\nrewarded ad completed\nrewarded ad closed");

  run.Tap("banner");
  EXPECT_EQ(run.LastEvent(), "banner not ready");
  // The one entry waiting in the watcher is a standing one, so it stays listed after it has been
  // called.
  ASSERT_EQ(NetworkReachabilityController::Instance->ReachableEvents().size(), 1u);
  EXPECT_TRUE(NetworkReachabilityController::Instance->ReachableEvents()[0].isCalledEveryTimeOnNetworkStatusChanged);
  // Headless, nothing draws the clips: nothing was decoded for the screens.
  EXPECT_EQ(adScreen.Copies(), 0u);
  EXPECT_EQ(introScreen.Copies(), 0u);
  EXPECT_EQ(adScreen.Picture(), nullptr);
}

TEST(ShowcaseAds, TheNetworkStateIsShownAsTheWatcherSeesIt) {
  ShowcaseRun run(false);
  // Searching backwards from position 0 can match only at the very start, so this is a test for a
  // prefix.
  EXPECT_EQ(run.Text("statusText").rfind("Network: not reachable\n", 0), 0u) << run.Text("statusText");
  run.device.Set(engine::InternetReachability::ReachableViaCarrierDataNetwork);
  // The watcher polls once a second, so a change can go unseen for up to 60 frames; the limit
  // leaves one more.
  ASSERT_TRUE(run.RunUntil([&] { return run.Text("statusText").rfind("Network: connected", 0) == 0; }, kSecond + 1));
  run.device.Set(engine::InternetReachability::NotReachable);
  ASSERT_TRUE(run.RunUntil([&] { return run.Text("statusText").rfind("Network: not reachable", 0) == 0; }, kSecond + 1));
}

TEST(ShowcaseAds, TheCoinBoosterIsBoughtWithARewardedAdAndCountsDown) {
  ShowcaseRun run;
  EXPECT_EQ(run.Text("boosterText"), "Coin booster off");
  run.Tap("offersOn");
  ASSERT_TRUE(run.RunUntil([&] { return run.Shown("OfferPanel"); }, 4 * kSecond));
  run.engine.RunFrames(30);  // the panel's appearance
  run.Tap("watchAd");
  ASSERT_TRUE(run.Shown("AdCamera"));
  ASSERT_TRUE(run.RunUntil([&] { return run.Shown("closeButton"); }));
  // The booster is granted when the ad completes, not when it is closed: the text has changed
  // while the ad is still open.
  EXPECT_EQ(run.Text("boosterText"), "Coin booster on, 00:20 left");
  run.Tap("closeButton");
  ASSERT_TRUE(run.RunUntil([&] { return run.Shown("PurchasedPanel"); }, kSecond + 1));
  EXPECT_EQ(run.Text("remainingTime"), "00:20");
  // 300 frames are five seconds, which takes both clocks from 00:20 to 00:15.
  run.engine.RunFrames(5 * kSecond);
  EXPECT_EQ(run.Text("remainingTime"), "00:15");
  EXPECT_EQ(run.Text("boosterText"), "Coin booster on, 00:15 left");
  // Fifteen seconds are left, and the limit allows sixteen.
  ASSERT_TRUE(run.RunUntil([&] { return run.Text("boosterText") == "Coin booster off"; }, 16 * kSecond));
  EXPECT_EQ(run.LastEvent(), "coin booster ended");
  run.Tap("offersOff");
}

TEST(ShowcaseAds, TheIntroVideoPlaysOnceAndCallsItsEndEvent) {
  ShowcaseRun run;
  EXPECT_EQ(run.Text("videoText"), "Intro video playing");
  // The constructor has run one frame, so 359 have passed after these 358. The clip lasts six
  // seconds, or 360 frames, so its end must still be ahead.
  run.engine.RunFrames(6 * kSecond - 2);
  EXPECT_EQ(run.Showcase().VideoEnds(), 0);
  ASSERT_TRUE(run.RunUntil([&] { return run.Showcase().VideoEnds() > 0; }, 10));
  EXPECT_EQ(run.Text("videoText"), "Intro video ended");
  // Twenty more seconds would be enough for three further rounds of the clip, so a count of one
  // shows that it does not loop.
  run.engine.RunFrames(20 * kSecond);
  EXPECT_EQ(run.Showcase().VideoEnds(), 1);
  EXPECT_TRUE(run.log.Lines().empty());
}

}  // namespace
}  // namespace com::orvane::gameplay::service
