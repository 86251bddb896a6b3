#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "AdsTestScene.h"
#include "engine/animation/Animator.h"
#include "engine/ui/UILabel.h"
#include "gameplay_service/GlobalMonetizationStateController.h"
#include "gameplay_service/UIMonetizationController.h"

namespace com::orvane::gameplay::service {
namespace {

using test::AdsScene;
using test::Outcome;
constexpr int kTick = 60;  // one second of game time

TEST(UIMonetizationController, RemainingTimeText) {
  struct Case {
    int seconds;
    const char* text;
  };
  for (const Case c : {Case{75, "01:15"}, Case{5, "00:05"}, Case{60, "01:00"}, Case{600, "010:00"}, Case{0, "00:00"},
                       Case{9, "00:09"}, Case{10, "00:10"}, Case{59, "00:59"}, Case{61, "01:01"}, Case{3599, "059:59"},
                       Case{6000, "0100:00"}}) {
    EXPECT_EQ(UIMonetizationController::RemainingTimeText(c.seconds), c.text) << c.seconds;
  }
}

// One offer on the demo ad network: its panels, countdown label and ad button, the triggers its
// animator got (no animation system runs, so each trigger stays set until the test reads it).
struct OfferScene : AdsScene {
  engine::SceneObject& offerPanel = engine.CreateObject("OfferPanel");
  engine::SceneObject& purchasedPanel = engine.CreateObject("PurchasedPanel");
  engine::UILabel& countdown = engine.CreateObject("Countdown").AddComponent<engine::UILabel>();
  engine::UIButton& adButton = offerPanel.AddComponent<engine::UIButton>();
  engine::Animator& animator = engine.CreateObject("Panels").AddComponent<engine::Animator>();
  UIMonetizationController* offer = nullptr;
  Outcome started, ended;
  std::vector<std::string> texts;  // the countdown label's texts, in order

  OfferScene(engine::VideoClip* clip, int duration, const test::AdsOptions& o = {}) : AdsScene(clip, o) {
    offerPanel.SetActive(false);
    purchasedPanel.SetActive(false);
    animator.graph.parameters = {{"APPEAR", engine::AnimatorParameterType::Trigger},
                                 {"DISAPPEAR", engine::AnimatorParameterType::Trigger}};
    engine.BeginBatch();
    offer = &engine.CreateObject("Offer").AddComponent<UIMonetizationController>();
    offer->trackerName = "Coin";
    offer->durationForMonetization = duration;
    offer->randomDelayOnOffer = 10;
    offer->panelAnimatorReference = &animator;
    offer->panelForOffer = &offerPanel;
    offer->panelForPurchased = &purchasedPanel;
    offer->remainingTimeText = &countdown;
    offer->adButton = &adButton;
    offer->OnMonetizationStart.AddListener(started.Callback());
    offer->OnMonetizationEnd.AddListener(ended.Callback());
    engine.EndBatch();
  }
  bool Took(const char* trigger) {
    const bool set = animator.GetTrigger(trigger);
    animator.ResetTrigger(trigger);
    return set;
  }
  // Runs frames, keeping each new countdown text.
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) {
      engine.RunFrame();
      if (!countdown.text.empty() && (texts.empty() || texts.back() != countdown.text)) texts.push_back(countdown.text);
    }
  }
  engine::SettingsStore& Store() { return app.Settings(); }
};

std::vector<std::string> CountdownFrom(int seconds) {
  std::vector<std::string> texts;
  for (int r = seconds; r >= 1; --r) texts.push_back(UIMonetizationController::RemainingTimeText(r));
  return texts;
}

class UIMonetizationControllerTest : public engine::test::VideoClipFiles {
 protected:
  engine::VideoClip* DemoClip() { return Clip("video/DemoAd.mp4"); }
};

// The offer appears, a rewarded ad bought from its button activates the booster (the start event
// once from the activation, once more when the routine takes up the countdown), and the countdown
// runs to its end.
TEST_F(UIMonetizationControllerTest, APurchaseInTheOfferWindowStartsACountdownThatRunsToItsEnd) {
  OfferScene s(DemoClip(), 30);
  s.offer->StartMonetizationController();
  const int waited = s.RunUntil([&] { return s.Shown(s.offerPanel); });
  EXPECT_GE(waited, 6 * kTick - 1);  // 0.6 to 0.8 of the 10 s delay
  EXPECT_LE(waited, 8 * kTick + 1);
  EXPECT_TRUE(s.Took("APPEAR"));
  EXPECT_FALSE(s.Shown(s.purchasedPanel));

  s.adButton.Click();
  ASSERT_TRUE(s.ads->IsDemoAdOnScreen());
  s.RunUntil([&] { return s.started.calls > 0; });
  EXPECT_EQ(s.started.calls, 1);
  EXPECT_EQ(s.Store().GetInt("TRACKER_FOR_ACTIVE_Coin_MONETIZATION"), 1);
  EXPECT_EQ(s.Store().GetInt("TRACKER_FOR_REMAINING_TIME_Coin"), 30);
  s.Press(s.close);
  s.Took("APPEAR");
  s.Took("DISAPPEAR");  // the showing time may have run out while the ad played
  const int toCountdown = s.RunUntil([&] { return s.started.calls == 2; });
  EXPECT_LE(toCountdown, kTick + 1);
  EXPECT_TRUE(s.Shown(s.purchasedPanel));
  EXPECT_FALSE(s.Shown(s.offerPanel));
  EXPECT_TRUE(s.Took("APPEAR"));

  s.Run(30 * kTick + 2);
  EXPECT_EQ(s.texts, CountdownFrom(30));
  EXPECT_EQ(s.Store().GetInt("TRACKER_FOR_REMAINING_TIME_Coin"), 0);
  EXPECT_EQ(s.Store().GetInt("TRACKER_FOR_ACTIVE_Coin_MONETIZATION"), 0);
  EXPECT_EQ(s.ended.calls, 1);
  EXPECT_TRUE(s.Took("DISAPPEAR"));
  EXPECT_FALSE(s.offer->IsMonetizationActive());
  // After the pause of 5 to 10 s the offer panel is back (hidden by the animator until it appears).
  s.Run(10 * kTick);
  EXPECT_TRUE(s.Shown(s.offerPanel));
  EXPECT_FALSE(s.Shown(s.purchasedPanel));
  EXPECT_EQ(s.started.calls, 2);
}

// The stored state outlives the app: a booster running when the app closed goes on from the time
// that was left, and the start event is called there again.
TEST_F(UIMonetizationControllerTest, ACountdownResumesFromTheStoredTimeAfterARestart) {
  const std::filesystem::path data = std::filesystem::path(BOXING_TEST_BINARY_DIR) / "offer-restart";
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);
  test::AdsOptions o;
  o.dataFolder = data;
  {
    auto first = std::make_unique<OfferScene>(DemoClip(), 30, o);
    first->Store().SetInt("TRACKER_FOR_REMAINING_TIME_Coin", 30);
    first->Store().SetInt("TRACKER_FOR_ACTIVE_Coin_MONETIZATION", 1);
    first->offer->StartMonetizationController();
    first->Run(18 * kTick);
    EXPECT_EQ(first->texts.back(), "00:12");  // written as the 18th second is taken off
    EXPECT_EQ(first->offer->GetRemainingTimeForMonetization(), 12);
  }
  OfferScene s(DemoClip(), 30, o);
  EXPECT_EQ(s.offer->GetRemainingTimeForMonetization(), 12);
  EXPECT_TRUE(s.offer->IsMonetizationActive());
  s.offer->StartMonetizationController();
  EXPECT_EQ(s.countdown.text, "00:12");
  EXPECT_TRUE(s.Shown(s.purchasedPanel));
  EXPECT_EQ(s.started.calls, 1);
  s.Run(12 * kTick + 2);
  EXPECT_EQ(s.texts, CountdownFrom(12));
  EXPECT_EQ(s.ended.calls, 1);
  EXPECT_FALSE(s.offer->IsMonetizationActive());
  std::filesystem::remove_all(data);
}

// Starting again, before or after a stop, keeps the one routine: the booster loses one second
// a second.
TEST_F(UIMonetizationControllerTest, AStartWhileTheRoutineLivesKeepsThatOneRoutine) {
  OfferScene s(DemoClip(), 30);
  s.Store().SetInt("TRACKER_FOR_REMAINING_TIME_Coin", 30);
  s.Store().SetInt("TRACKER_FOR_ACTIVE_Coin_MONETIZATION", 1);
  s.offer->StartMonetizationController();
  s.offer->StartMonetizationController();
  s.Run(3 * kTick);
  EXPECT_EQ(s.offer->GetRemainingTimeForMonetization(), 27);
  s.offer->StopMonetizationController();
  EXPECT_TRUE(s.Took("DISAPPEAR"));
  s.offer->StartMonetizationController();
  s.Run(5 * kTick);
  EXPECT_EQ(s.offer->GetRemainingTimeForMonetization(), 22);
  EXPECT_EQ(s.started.calls, 1);
}

// A stop lets the countdown run out and the panels reset; then the routine ends.
TEST_F(UIMonetizationControllerTest, AStopDuringTheCountdownLetsItFinishThenTheRoutineEnds) {
  OfferScene s(DemoClip(), 30);
  s.Store().SetInt("TRACKER_FOR_REMAINING_TIME_Coin", 5);
  s.Store().SetInt("TRACKER_FOR_ACTIVE_Coin_MONETIZATION", 1);
  s.offer->StartMonetizationController();
  EXPECT_TRUE(s.Took("APPEAR"));
  s.Run(kTick);
  s.offer->StopMonetizationController();
  EXPECT_TRUE(s.Took("DISAPPEAR"));
  s.Run(4 * kTick + 2);
  EXPECT_EQ(s.offer->GetRemainingTimeForMonetization(), 0);
  EXPECT_EQ(s.ended.calls, 1);
  EXPECT_TRUE(s.Took("DISAPPEAR"));
  s.Run(10 * kTick);
  EXPECT_TRUE(s.Shown(s.offerPanel));
  EXPECT_FALSE(s.Shown(s.purchasedPanel));
  s.Run(30 * kTick);  // ended: the offer never appears again
  EXPECT_FALSE(s.Took("APPEAR"));
  EXPECT_EQ(s.started.calls, 1);
}

// Without a ready rewarded ad (the live path, or no ads controller at all) the offer is never
// shown and the ad button does nothing.
TEST_F(UIMonetizationControllerTest, WithoutAReadyRewardedAdTheOfferNeverShows) {
  for (const bool liveAds : {true, false}) {
    SCOPED_TRACE(liveAds ? "the live path" : "no ads controller");
    test::AdsOptions o;
    o.demo = !liveAds;
    OfferScene s(DemoClip(), 30, o);
    if (!liveAds) {
      s.engine.Destroy(s.ads->Object());
      s.Run(1);
      ASSERT_EQ(UniversalAdsController::Instance.Get(), nullptr);
    }
    s.offer->StartMonetizationController();
    s.Run(40 * kTick);
    EXPECT_FALSE(s.Shown(s.offerPanel));
    EXPECT_FALSE(s.Took("APPEAR"));
    s.offerPanel.SetActive(true);
    s.adButton.Click();
    EXPECT_FALSE(s.offer->IsMonetizationActive());
    EXPECT_FALSE(s.Shown(s.camera));
    EXPECT_TRUE(s.log.Lines().empty());  // no request was made, so no refusal was logged
  }
}

// A copy of a running offer (a clone of its object) is a second offer with a routine of its own.
TEST_F(UIMonetizationControllerTest, ACloneOfARunningOfferStartsItsOwnRoutine) {
  OfferScene s(DemoClip(), 30);
  s.offer->StartMonetizationController();
  s.offer->trackerName = "Water";  // the clone keeps its own keys
  auto& copy = *s.engine.Clone(s.offer->Object()).GetComponent<UIMonetizationController>();
  s.offer->trackerName = "Coin";
  EXPECT_EQ(copy.trackerName, "Water");
  EXPECT_FALSE(copy.IsMonetizationControllerRunning());
  s.Store().SetInt("TRACKER_FOR_REMAINING_TIME_Water", 10);
  s.Store().SetInt("TRACKER_FOR_ACTIVE_Water_MONETIZATION", 1);
  copy.StartMonetizationController();
  s.Run(3 * kTick);
  EXPECT_EQ(copy.GetRemainingTimeForMonetization(), 7);
}

TEST_F(UIMonetizationControllerTest, TheAdButtonDoesNothingWhileTheBoosterIsActive) {
  OfferScene s(DemoClip(), 30);
  s.Store().SetInt("TRACKER_FOR_ACTIVE_Coin_MONETIZATION", 1);
  s.offerPanel.SetActive(true);
  s.adButton.Click();
  EXPECT_FALSE(s.ads->IsDemoAdOnScreen());
  EXPECT_TRUE(s.ads->IsRewardedVideoAdReady());
}

TEST_F(UIMonetizationControllerTest, TheGlobalHolderReadsEachBoostersStoredFlag) {
  OfferScene s(DemoClip(), 30);
  auto& holder = s.engine.CreateObject("Monetization").AddComponent<GlobalMonetizationStateController>();
  holder.earningBooster = s.offer;
  EXPECT_EQ(GlobalMonetizationStateController::Instance.Get(), &holder);
  for (const int stored : {1, 0, 2, -1}) {
    s.Store().SetInt("TRACKER_FOR_ACTIVE_Coin_MONETIZATION", stored);
    EXPECT_EQ(holder.IsCoinEarnBoostEnabled(), stored == 1) << stored;
    EXPECT_FALSE(holder.IsWaterBoostEnabled());  // no water-power offer
  }
  EXPECT_FALSE(s.offer->IsMonetizationControllerRunning());
  holder.StartMonetization();
  EXPECT_TRUE(s.offer->IsMonetizationControllerRunning());
  holder.StopMonetization();
  EXPECT_FALSE(s.offer->IsMonetizationControllerRunning());
}

TEST_F(UIMonetizationControllerTest, DeductingNeverGoesBelowZero) {
  OfferScene s(DemoClip(), 30);
  for (const int stored : {0, -3}) {
    s.Store().SetInt("TRACKER_FOR_REMAINING_TIME_Coin", stored);
    s.Store().SetInt("TRACKER_FOR_ACTIVE_Coin_MONETIZATION", 1);
    s.offer->DeductRemainingTime();
    EXPECT_EQ(s.offer->GetRemainingTimeForMonetization(), stored);
    EXPECT_TRUE(s.offer->IsMonetizationActive());
  }
  s.Store().SetInt("TRACKER_FOR_REMAINING_TIME_Coin", 2);
  s.offer->DeductRemainingTime();
  EXPECT_EQ(s.ended.calls, 0);
  s.offer->DeductRemainingTime();
  EXPECT_EQ(s.ended.calls, 1);
  EXPECT_FALSE(s.offer->IsMonetizationActive());
}

}  // namespace
}  // namespace com::orvane::gameplay::service
