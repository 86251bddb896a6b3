#pragma once
// The ads showcase: its buttons ask the ads controller for an interstitial, a rewarded ad and the
// banner, and it writes into labels what the services report: the network as the watcher sees
// it, which ads are ready, the outcome callbacks in order, the coin booster's stored state and
// the intro video's end.

#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/ui/UILabel.h"
#include "gameplay_service/UIMonetizationController.h"

namespace com::orvane::gameplay::service {

class AdsShowcase final : public engine::ComponentOf<AdsShowcase> {
 public:
  // Editor values.
  engine::Ref<UIMonetizationController> booster;
  engine::Ref<engine::UILabel> statusText;
  engine::Ref<engine::UILabel> eventsText;
  engine::Ref<engine::UILabel> boosterText;
  engine::Ref<engine::UILabel> videoText;

  void ShowInterstitial();
  void ShowRewarded();
  void ShowBanner();
  void BoosterStarted();
  void BoosterEnded();
  void VideoEnded();

  // The outcomes reported so far, oldest first (the last few).
  const std::vector<std::string>& Events() const { return events_; }
  int VideoEnds() const { return videoEnds_; }

  void OnLateUpdate() override;

 private:
  // What the status labels show; they are written only when it changes.
  struct Shown {
    int network = -1;
    bool interstitialReady = false;
    bool rewardedReady = false;
    bool onScreen = false;
    bool boosterActive = false;
    int boosterLeft = -1;
    bool operator==(const Shown&) const = default;
  };

  void Report(std::string event);
  void InterstitialClosed() { Report("interstitial closed"); }
  void InterstitialSkipped() { Report("interstitial skipped"); }
  void RewardedCompleted() { Report("rewarded ad completed"); }
  void RewardedSkipped() { Report("rewarded ad skipped"); }
  void RewardedClosed() { Report("rewarded ad closed"); }

  std::vector<std::string> events_;
  Shown shown_;
  int videoEnds_ = 0;
};

}  // namespace com::orvane::gameplay::service
