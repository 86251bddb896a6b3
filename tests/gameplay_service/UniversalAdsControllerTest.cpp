#include <gtest/gtest.h>

#include <string>

#include "AdsTestScene.h"

namespace com::orvane::gameplay::service {
namespace {

using test::AdsOptions;
using test::AdsScene;
using test::kClipFrames;
using test::kPollFrames;
using test::Outcome;

class UniversalAdsControllerTest : public engine::test::VideoClipFiles {
 protected:
  engine::VideoClip* DemoClip() { return Clip("video/DemoAd.mp4"); }
};

TEST_F(UniversalAdsControllerTest, BothKindsAreReadyRightAfterDemoSetupWhateverThePreparationTimes) {
  for (float preparation : {0.0f, 2.0f, 600.0f}) {
    SCOPED_TRACE(preparation);
    AdsOptions o;
    o.rewardedPreparation = o.interstitialPreparation = preparation;
    AdsScene s(DemoClip(), o);
    EXPECT_TRUE(s.ads->IsInterstetialAdReady());
    EXPECT_TRUE(s.ads->IsRewardedVideoAdReady());
    EXPECT_FALSE(s.ads->IsBannerAdReady());
    EXPECT_EQ(s.player->clip.Get(), s.ads->videoAdClip.Get());
    EXPECT_EQ(s.afterAdImage.GetComponent<engine::UIImage>()->sprite.Get(), s.afterAd.get());
    EXPECT_TRUE(s.log.Lines().empty());
  }
}

// Played to its end: success once, when the video has stopped; never a skip button; close calls
// the closed callback, and the next rewarded ad is ready the preparation time later.
TEST_F(UniversalAdsControllerTest, ARewardedAdPlayedToItsEndSucceedsOnceAtStopAndIsReadyAgainAfterPreparation) {
  AdsScene s(DemoClip());
  Outcome success, skipped, closed;
  bool stoppedAtSuccess = false;
  success.onCall = [&] {
    stoppedAtSuccess = !s.player->IsPlaying() && s.Shown(s.afterAdImage) && s.Shown(s.close);
  };
  const uint64_t shownAt = s.Frame();
  s.ads->ShowRewardVideoAd(success.Callback(), skipped.Callback(), closed.Callback());
  EXPECT_TRUE(s.Shown(s.camera));
  EXPECT_FALSE(s.ads->IsRewardedVideoAdReady());
  bool skipEverShown = false;
  s.RunUntil([&] {
    skipEverShown = skipEverShown || s.Shown(s.skip);
    return success.calls > 0 && s.Frame() > shownAt + kClipFrames + 2 * kPollFrames;
  });
  EXPECT_EQ(success.calls, 1);
  EXPECT_TRUE(stoppedAtSuccess);
  EXPECT_FALSE(skipEverShown);
  // The clip ends in the 360th frame after the request; the routine sees it within its cycle.
  EXPECT_GE(success.frame, shownAt + kClipFrames);
  EXPECT_LE(success.frame, shownAt + kClipFrames + kPollFrames);
  EXPECT_EQ(closed.calls, 0);

  s.Frames(120);  // the ad stays until it is closed
  EXPECT_TRUE(s.Shown(s.camera));
  s.Press(s.close);
  EXPECT_EQ(closed.calls, 1);
  EXPECT_EQ(skipped.calls, 0);
  EXPECT_EQ(success.calls, 1);
  for (const engine::SceneObject* o : {&s.camera, &s.close, &s.afterAdImage}) EXPECT_FALSE(s.Shown(*o)) << o->Name();
  EXPECT_TRUE(s.ads->IsInterstetialAdReady());
  s.Frames(2 * 60 - 1);  // 2 s of preparation
  EXPECT_FALSE(s.ads->IsRewardedVideoAdReady());
  s.Frames(1);
  EXPECT_TRUE(s.ads->IsRewardedVideoAdReady());
  EXPECT_TRUE(s.log.Lines().empty());
}

// The skip button comes only once 5.0 s of the interstitial have played; pressing it calls the
// skipped callback, the video stops within the cycle, and the picture and close button show.
TEST_F(UniversalAdsControllerTest, AnInterstitialCanBeSkippedFromFiveSecondsAndItsPreparationLogs) {
  AdsScene s(DemoClip());
  Outcome closed, skipped;
  s.ads->ShowInterstetialAd(closed.Callback(), skipped.Callback());
  double firstSkipTime = -1.0;
  s.RunUntil([&] {
    if (s.Shown(s.skip)) firstSkipTime = s.player->PlaybackTime();
    EXPECT_TRUE(s.Shown(s.skip) || s.player->PlaybackTime() < 5.0 + 0.1 + 1e-6) << s.player->PlaybackTime();
    return firstSkipTime >= 0.0;
  });
  EXPECT_GE(firstSkipTime, 5.0);
  EXPECT_LT(firstSkipTime, 5.0 + 0.1 + 1e-6);
  EXPECT_FALSE(s.Shown(s.close));
  s.Press(s.skip);
  EXPECT_EQ(skipped.calls, 1);
  EXPECT_FALSE(s.Shown(s.skip));
  EXPECT_TRUE(s.Shown(s.close));
  EXPECT_TRUE(s.Shown(s.afterAdImage));
  const int toStop = s.RunUntil([&] { return !s.player->IsPlaying(); });
  EXPECT_LE(toStop, kPollFrames);
  EXPECT_FALSE(s.ads->IsInterstetialAdReady());

  s.Press(s.close);
  EXPECT_EQ(closed.calls, 1);
  EXPECT_EQ(skipped.calls, 1);
  EXPECT_TRUE(s.log.Contains(engine::LogLevel::Info, "DemoVideoAd - NotReady"));
  EXPECT_FALSE(s.log.Contains("DemoVideoAd - Ready"));
  s.Frames(3 * 60);
  EXPECT_TRUE(s.ads->IsInterstetialAdReady());
  ASSERT_EQ(s.log.Lines().size(), 2u);
  EXPECT_EQ(s.log.Lines()[1].text, "DemoVideoAd - Ready");
}

TEST_F(UniversalAdsControllerTest, AnInterstitialPlayedToItsEndShowsThePictureAndClose) {
  AdsScene s(DemoClip());
  Outcome closed, skipped, rewarded;
  s.ads->ShowRewardVideoAd(rewarded.Callback());  // a rewarded request refused later is not this one
  s.RunUntil([&] { return s.Shown(s.close); });
  s.Press(s.close);
  rewarded.calls = 0;
  s.ads->ShowInterstetialAd(closed.Callback(), skipped.Callback());
  EXPECT_TRUE(s.ads->IsAdvertisementVideoAd());
  const int frames = s.RunUntil([&] { return s.Shown(s.close); });
  EXPECT_GE(frames, kClipFrames);
  EXPECT_FALSE(s.player->IsPlaying());
  EXPECT_FALSE(s.Shown(s.skip));  // shown from 5 s, taken away when the clip ended
  EXPECT_TRUE(s.Shown(s.afterAdImage));
  EXPECT_TRUE(s.Shown(s.camera));
  s.Press(s.close);
  EXPECT_FALSE(s.Shown(s.camera));
  EXPECT_EQ(closed.calls, 1);
  EXPECT_EQ(skipped.calls, 0);
  EXPECT_EQ(rewarded.calls, 0);
  EXPECT_EQ(s.log.Count("DemoVideoAd - NotReady"), 1);
}

// Closing within the poll cycle after a skip ends that playback: the next ad plays alone.
TEST_F(UniversalAdsControllerTest, CloseRightAfterSkipLeavesNoPlaybackBehind) {
  AdsOptions o;
  o.interstitialPreparation = 0.0f;
  AdsScene s(DemoClip(), o);
  Outcome closed, skipped;
  s.ads->ShowInterstetialAd(closed.Callback(), skipped.Callback());
  s.RunUntil([&] { return s.Shown(s.skip); });
  s.Press(s.skip);
  s.Press(s.close);
  EXPECT_FALSE(s.player->IsPlaying());
  EXPECT_FALSE(s.Shown(s.camera));
  s.Frames(2);
  ASSERT_TRUE(s.ads->IsInterstetialAdReady());
  Outcome closed2;
  s.ads->ShowInterstetialAd(closed2.Callback());
  s.Frames(60);  // two seconds into the new ad: nothing of the old one acts on it
  EXPECT_TRUE(s.player->IsPlaying());
  EXPECT_FALSE(s.Shown(s.close));
  EXPECT_FALSE(s.Shown(s.afterAdImage));
  EXPECT_EQ(closed.calls, 1);
}

// Refusals log the kind's not-ready error, keep the callbacks given and show nothing; a request
// while an ad is on screen is refused the same way, so one playback never fires twice.
TEST_F(UniversalAdsControllerTest, RequestsThatCannotShowAreRefusedWithTheirKindsError) {
  AdsScene s(DemoClip());
  Outcome success, closed, skipped;
  s.ads->ShowRewardVideoAd(success.Callback(), closed.Callback());
  ASSERT_TRUE(s.ads->IsDemoAdOnScreen());
  EXPECT_FALSE(s.ads->IsInterstetialAdReady());  // the shared player is taken
  EXPECT_FALSE(s.ads->IsRewardedVideoAdReady());

  Outcome lateSuccess, lateClosed;
  s.ads->ShowRewardVideoAd(lateSuccess.Callback(), lateClosed.Callback());
  EXPECT_EQ(s.log.Count(test::kRewardedNotReady), 1);
  EXPECT_TRUE(s.ads->OnRewardedVideoAdSuccessfullyCompletedEvent == lateSuccess.Callback());
  EXPECT_FALSE(static_cast<bool>(s.ads->OnRewardedVideoAdSkipedEvent));
  EXPECT_TRUE(s.ads->OnRewardedVideoAdClosedEvent == lateClosed.Callback());
  s.ads->ShowInterstetialAd(closed.Callback(), skipped.Callback());
  EXPECT_EQ(s.log.Count(test::kInterstitialNotReady), 1);
  EXPECT_TRUE(s.ads->OnInterstetialAdClosedEvent == closed.Callback());
  EXPECT_FALSE(s.ads->IsAdvertisementVideoAd());  // still the rewarded ad's playback

  s.RunUntil([&] { return s.Shown(s.close); });
  s.Press(s.close);
  // The stored callbacks are those of the last request: the refused one's.
  EXPECT_EQ(success.calls, 0);
  EXPECT_EQ(lateSuccess.calls, 1);
  EXPECT_EQ(lateClosed.calls, 1);
  EXPECT_EQ(closed.calls, 0);

  // Not ready during the preparation: refused and nothing shown.
  s.ads->ShowRewardVideoAd(success.Callback());
  EXPECT_EQ(s.log.Count(test::kRewardedNotReady), 2);
  EXPECT_FALSE(s.Shown(s.camera));
  s.Frames(kClipFrames);
  EXPECT_EQ(success.calls, 0);
}

// The live path: nothing is ever ready, every request logs its error, and two seconds after the
// first frame the watcher holds the controller's standing entries, without an error.
TEST_F(UniversalAdsControllerTest, TheLivePathRegistersItsStandingEntriesAndRefusesEveryAd) {
  struct Case {
    bool online;
    bool banner;
    size_t entries;
  };
  for (const Case c : {Case{true, false, 1}, Case{true, true, 2}, Case{false, false, 1}, Case{false, true, 2}}) {
    SCOPED_TRACE(std::string(c.online ? "online" : "offline") + (c.banner ? ", banner" : ""));
    AdsOptions o;
    o.demo = false;
    o.online = c.online;
    o.banner = c.banner;
    AdsScene s(DemoClip(), o);
    NetworkReachabilityController& watcher = *NetworkReachabilityController::Instance;
    s.Frames(2 * 60 - 1);
    EXPECT_EQ(watcher.ReachableEvents().size(), 1u);  // the banner's comes a second after the first
    s.Frames(1);
    ASSERT_EQ(watcher.ReachableEvents().size(), c.entries);
    for (const NetworkEvent& e : watcher.ReachableEvents()) {
      EXPECT_TRUE(e.isCalledEveryTimeOnNetworkStatusChanged);
      EXPECT_EQ(e.isCalledOnced, c.online);  // called at once while online
      EXPECT_TRUE(e.OnNetworkEvent.IsAlive());
    }
    if (c.entries == 2) {
      EXPECT_FALSE(watcher.ReachableEvents()[0].OnNetworkEvent == watcher.ReachableEvents()[1].OnNetworkEvent);
    }
    s.Frames(5 * 60);  // the device's state does not change: no more entries, no errors
    EXPECT_EQ(watcher.ReachableEvents().size(), c.entries);
    EXPECT_TRUE(s.log.Lines().empty());

    EXPECT_FALSE(s.ads->IsInterstetialAdReady());
    EXPECT_FALSE(s.ads->IsRewardedVideoAdReady());
    EXPECT_FALSE(s.ads->IsBannerAdReady());
    Outcome success;
    s.ads->ShowInterstetialAd();
    s.ads->ShowRewardVideoAd(success.Callback());
    EXPECT_EQ(s.log.Count(test::kInterstitialNotReady), 1);
    EXPECT_EQ(s.log.Count(test::kRewardedNotReady), 1);
    EXPECT_FALSE(s.Shown(s.camera));
    EXPECT_FALSE(s.player->IsPlaying());
  }
}

TEST_F(UniversalAdsControllerTest, TheLivePathWithoutAWatcherLogsAndGoesOn) {
  AdsOptions o;
  o.demo = false;
  o.banner = true;
  o.watcher = false;
  AdsScene s(DemoClip(), o);
  s.Frames(3 * 60);
  const std::string warning = "UniversalAdsController: there is no NetworkReachabilityController; the ad network is not registered with it";
  EXPECT_EQ(s.log.Count(warning), 2);  // the initialisation's entry and the banner's
  EXPECT_EQ(s.log.Lines().size(), 2u);
  EXPECT_TRUE(s.log.Contains(engine::LogLevel::Warning, warning));
}

// A clip that has not started half a second after the play request is no completed ad: no
// success, one warning, and the picture and close button as after a skip.
TEST_F(UniversalAdsControllerTest, AClipThatDoesNotStartGivesNoRewardButAWayOut) {
  AdsScene s(Clip("video/NotAClip.mp4"));
  Outcome success, skipped, closed;
  s.log.Clear();
  s.ads->ShowRewardVideoAd(success.Callback(), skipped.Callback(), closed.Callback());
  EXPECT_FALSE(s.player->IsPlaying());
  s.Frames(30);
  EXPECT_TRUE(s.Shown(s.afterAdImage));
  EXPECT_TRUE(s.Shown(s.close));
  EXPECT_FALSE(s.Shown(s.skip));
  s.Frames(kClipFrames);
  EXPECT_EQ(success.calls, 0);
  EXPECT_EQ(s.log.Count("UniversalAdsController: the demo ad's clip did not start"), 1);
  EXPECT_TRUE(s.log.Contains(engine::LogLevel::Warning, "UniversalAdsController: the demo ad's clip did not start"));
  s.Press(s.close);
  EXPECT_EQ(closed.calls, 1);
  EXPECT_EQ(skipped.calls, 0);
  EXPECT_EQ(success.calls, 0);
  s.Frames(2 * 60);
  EXPECT_TRUE(s.ads->IsRewardedVideoAdReady());  // prepared as after any close
}

TEST_F(UniversalAdsControllerTest, ASecondControllerGivesWayToTheFirst) {
  AdsScene s(DemoClip());
  UniversalAdsController* first = s.ads;
  s.engine.CreateObject("MoreAds").AddComponent<UniversalAdsController>();
  s.Frames(1);
  EXPECT_EQ(UniversalAdsController::Instance.Get(), first);
  EXPECT_EQ(s.engine.FindObject("MoreAds"), nullptr);
}

}  // namespace
}  // namespace com::orvane::gameplay::service
