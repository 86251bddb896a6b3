/*
 * Sends ad requests to the ads controller and turns the answers into label text. Outcomes arrive
 * through callbacks bound to this object and go through Report into a short list, while readiness,
 * network and booster state are polled in OnLateUpdate and compared with the last snapshot. The
 * controller, the watcher, the booster and the labels are looked up at each use and may be absent.
 */
#include "gameplay_service/showcase/AdsShowcase.h"

#include "engine/reflect/TypeRegistry.h"
#include "gameplay_service/NetworkReachabilityController.h"
#include "gameplay_service/UniversalAdsController.h"

namespace com::orvane::gameplay::service {
namespace {

const engine::RegisterComponent<AdsShowcase> kAdsShowcaseType{"AdsShowcase", [](auto& t) {
  t.Field("booster", &AdsShowcase::booster, "The coin booster's offer whose stored state the booster label shows");
  t.Field("statusText", &AdsShowcase::statusText, "Label for the network and which ads are ready");
  t.Field("eventsText", &AdsShowcase::eventsText, "Label for the last ad outcomes, oldest first");
  t.Field("boosterText", &AdsShowcase::boosterText, "Label for the coin booster's state and time left");
  t.Field("videoText", &AdsShowcase::videoText, "Label told when the intro video ends");
  t.Method("ShowInterstitial", &AdsShowcase::ShowInterstitial);
  t.Method("ShowRewarded", &AdsShowcase::ShowRewarded);
  t.Method("ShowBanner", &AdsShowcase::ShowBanner);
  t.Method("BoosterStarted", &AdsShowcase::BoosterStarted);
  t.Method("BoosterEnded", &AdsShowcase::BoosterEnded);
  t.Method("VideoEnded", &AdsShowcase::VideoEnded);
}};

// With six outcomes listed, a seventh drops the oldest before it is added.
constexpr size_t kEventsKept = 6;

const char* YesNo(bool v) { return v ? "yes" : "no"; }

}  // namespace

void AdsShowcase::ShowInterstitial() {
  if (UniversalAdsController* ads = UniversalAdsController::Instance.Get()) {
    // The closed callback goes first and the skipped one second. Both have the same type, so
    // swapping them would compile and report the wrong outcome.
    ads->ShowInterstetialAd(engine::Callback<>::Bind(this, &AdsShowcase::InterstitialClosed),
                            engine::Callback<>::Bind(this, &AdsShowcase::InterstitialSkipped));
  }
}

void AdsShowcase::ShowRewarded() {
  if (UniversalAdsController* ads = UniversalAdsController::Instance.Get()) {
    // A rewarded ad watched to its end adds "completed" and then "closed" to the list; one whose
    // clip did not start adds only "closed".
    ads->ShowRewardVideoAd(engine::Callback<>::Bind(this, &AdsShowcase::RewardedCompleted),
                           engine::Callback<>::Bind(this, &AdsShowcase::RewardedSkipped),
                           engine::Callback<>::Bind(this, &AdsShowcase::RewardedClosed));
  }
}

void AdsShowcase::ShowBanner() {
  UniversalAdsController* ads = UniversalAdsController::Instance.Get();
  if (!ads) return;
  ads->EnableBannerAd();
  // IsBannerAdReady returns a constant false, so the event added here reads "banner not ready".
  Report(ads->IsBannerAdReady() ? "banner shown" : "banner not ready");
}

void AdsShowcase::BoosterStarted() { Report("coin booster on"); }
void AdsShowcase::BoosterEnded() { Report("coin booster ended"); }

void AdsShowcase::VideoEnded() {
  ++videoEnds_;
  if (engine::UILabel* label = videoText.Get()) label->SetText("Intro video ended");
}

// The list is updated before the label is looked up, so Events() stays current even without a
// label.
void AdsShowcase::Report(std::string event) {
  if (events_.size() == kEventsKept) events_.erase(events_.begin());
  events_.push_back(std::move(event));
  engine::UILabel* label = eventsText.Get();
  if (!label) return;
  std::string text;
  for (const std::string& e : events_) text += (text.empty() ? "" : "\n") + e;
  label->SetText(std::move(text));
}

void AdsShowcase::OnLateUpdate() {
  const NetworkReachabilityController* watcher = NetworkReachabilityController::Instance.Get();
  const UniversalAdsController* ads = UniversalAdsController::Instance.Get();
  const UIMonetizationController* offer = booster.Get();
  Shown now;
  // Doubles as the index into kNetwork below, so the values 0, 1 and 2 must keep matching that
  // array's order.
  now.network = watcher ? (watcher->IsConnectedWithTheNetwork() ? 1 : 0) : 2;
  if (ads) {
    now.interstitialReady = ads->IsInterstetialAdReady();
    now.rewardedReady = ads->IsRewardedVideoAdReady();
    now.onScreen = ads->IsDemoAdOnScreen();
  }
  if (offer) {
    now.boosterActive = offer->IsMonetizationActive();
    now.boosterLeft = offer->GetRemainingTimeForMonetization();
  }
  // The stored snapshot starts with network -1, which is never produced above, so the first update
  // always writes the labels. Later a change in any one field, such as the booster's time left,
  // rewrites both.
  if (now == shown_) return;
  shown_ = now;
  if (engine::UILabel* label = statusText.Get()) {
    static const char* const kNetwork[] = {"not reachable", "connected", "no watcher"};
    label->SetText(std::string("Network: ") + kNetwork[now.network] + "\nInterstitial ready: " +
                   YesNo(now.interstitialReady) + "   Rewarded ready: " + YesNo(now.rewardedReady) +
                   (now.onScreen ? "\nAn ad is on screen" : ""));
  }
  if (engine::UILabel* label = boosterText.Get()) {
    label->SetText(now.boosterActive ? "Coin booster on, " + UIMonetizationController::RemainingTimeText(now.boosterLeft) + " left"
                                     : std::string("Coin booster off"));
  }
}

}  // namespace com::orvane::gameplay::service
