/*
 * Plays demo interstitial and rewarded ads for game code, using one playback routine and two
 * button handlers that share a few member flags. A show request stores its callbacks, checks
 * readiness, clears that kind's ready flag and starts DemoAdController, which plays the clip and
 * ends on the after-ad picture. The close button then takes the ad off screen, calls the closed
 * callback and starts the wait that makes the kind ready again. OnFirstFrame must have prepared
 * the demo network before a request can succeed.
 */
#include "gameplay_service/UniversalAdsController.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/object/SingleInstance.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "gameplay_service/NetworkReachabilityController.h"

namespace com::orvane::gameplay::service {
namespace {

const engine::RegisterComponent<UniversalAdsController> kUniversalAdsControllerType{
    "UniversalAdsController", [](auto& t) {
      t.Field("showBannerAd", &UniversalAdsController::showBannerAd,
          "Live network only: register the banner with the network watcher 2 s after the first frame");
      t.Field("enableDebugAdNetwork", &UniversalAdsController::enableDebugAdNetwork,
          "Run the demo network (without it no ad is ever ready)");
      t.Field("durationForPrepearingRewardVideoAd", &UniversalAdsController::durationForPrepearingRewardVideoAd,
          "Game seconds before the next demo rewarded ad is ready after one closes");
      t.Field("durationForPrepearingVideoAd", &UniversalAdsController::durationForPrepearingVideoAd,
          "Game seconds before the next demo interstitial is ready after one closes");
      t.Field("afterAdSprite", &UniversalAdsController::afterAdSprite,
          "Picture shown after a demo ad, put into the after-ad object's image");
      t.Field("videoAdClip", &UniversalAdsController::videoAdClip,
          "The demo ad's clip, played by this object's video player");
      t.Field("cameraReference", &UniversalAdsController::cameraReference,
          "Object switched on while a demo ad shows (the ad's camera)");
      t.Field("afterAdImageReference", &UniversalAdsController::afterAdImageReference,
          "Object with the image shown after a demo ad, until the close button");
      t.Field("skipButtonReference", &UniversalAdsController::skipButtonReference,
          "Button that skips a demo interstitial, shown from 5 s of playback");
      t.Field("closeButtonReference", &UniversalAdsController::closeButtonReference,
          "Button that closes a demo ad after it ends");
      t.Method("EnableBannerAd", &UniversalAdsController::EnableBannerAd);
    }};

// Seconds between two looks at the player. A skip press is therefore noticed by the playback
// routine up to about a tenth of a second after the button handler has run.
constexpr double kPollCycle = 0.1;
// Compared with the clip's own playback time, not with the time since the show request.
constexpr double kSkipAfter = 5.0;
// Time the player is given to start before it is watched.
constexpr double kStartGrace = 0.5;
// Waited twice in InitializeAdNetwork: the first callback is registered after 1 s and the banner's
// after 2 s.
constexpr double kLiveStep = 1.0;

const char* const kInterstitialNotReady =
    "'InterstetialAd' not ready yet. Please use 'IsInterstetialAdReady' to ensure to show your ad";
const char* const kRewardedNotReady =
    "'RewardedVideAd' not ready yet. Please use 'IsRewardedVideoAdReady' to ensure to show your ad";

}  // namespace

// The result gates OnFirstFrame, so an instance that lost the claim prepares no demo network,
// binds no buttons and registers nothing.
void UniversalAdsController::OnCreate() {
  m_IsOwner = engine::single_instance::FirstWinsAndSurvives(Instance, *this);
}

void UniversalAdsController::OnFirstFrame() {
  if (!m_IsOwner) return;
  if (enableDebugAdNetwork) {
    PreProcessForDemoAdNetwork();
  } else {
    StartRoutine(InitializeAdNetwork());
  }
}

// The on-screen flag blocks both kinds at once: while an interstitial shows, the rewarded flag may
// still be true, yet both ready checks return false until the close button is pressed.
bool UniversalAdsController::IsInterstetialAdReady() const {
  return enableDebugAdNetwork && m_IsDemoVideoAdReady && !m_IsDemoAdOnScreen;
}

bool UniversalAdsController::IsRewardedVideoAdReady() const {
  return enableDebugAdNetwork && m_IsDemoRewardedVideoAdReady && !m_IsDemoAdOnScreen;
}

// The kind and stop flags are set before the routine starts because DemoAdController reads them.
// Clearing the ready flag here means a second request is refused until this ad has been closed and
// its preparation time has passed.
void UniversalAdsController::ShowInterstetialAd(engine::Callback<> closed, engine::Callback<> skipped) {
  OnInterstetialAdClosedEvent = std::move(closed);
  OnInterstetialAdSkipedEvent = std::move(skipped);
  if (!IsInterstetialAdReady()) {
    engine::Log::Error(kInterstitialNotReady);
    return;
  }
  m_IsAdvertisementVideoAd = true;
  m_IsAdvertisementAdStopedForecfully = false;
  m_IsDemoVideoAdReady = false;
  m_IsDemoAdOnScreen = true;
  m_PlaybackRoutine = StartRoutine(DemoAdController());
}

void UniversalAdsController::ShowRewardVideoAd(engine::Callback<> success) {
  ShowRewardVideoAd(std::move(success), {}, {});
}

// The second argument here is the closed callback, while in the three-argument form the second is
// the skipped one. Adding an argument to an existing call therefore changes what its second
// callback means.
void UniversalAdsController::ShowRewardVideoAd(engine::Callback<> success, engine::Callback<> closed) {
  ShowRewardVideoAd(std::move(success), {}, std::move(closed));
}

void UniversalAdsController::ShowRewardVideoAd(engine::Callback<> success, engine::Callback<> skipped,
                                               engine::Callback<> closed) {
  OnRewardedVideoAdSuccessfullyCompletedEvent = std::move(success);
  OnRewardedVideoAdSkipedEvent = std::move(skipped);
  OnRewardedVideoAdClosedEvent = std::move(closed);
  if (!IsRewardedVideoAdReady()) {
    engine::Log::Error(kRewardedNotReady);
    return;
  }
  m_IsAdvertisementVideoAd = false;
  m_IsAdvertisementAdStopedForecfully = false;
  m_IsDemoRewardedVideoAdReady = false;
  m_IsDemoAdOnScreen = true;
  m_PlaybackRoutine = StartRoutine(DemoAdController());
}

// Does not look at showBannerAd or enableDebugAdNetwork, so a direct call registers the callback
// whatever those are set to.
void UniversalAdsController::EnableBannerAd() {
  RegisterStanding(engine::Callback<>::Bind(this, &UniversalAdsController::OnNetworkReachableForBanner));
}

void UniversalAdsController::RegisterStanding(engine::Callback<> callback) {
  NetworkReachabilityController* watcher = NetworkReachabilityController::Instance.Get();
  if (!watcher) {
    engine::Log::Warning("UniversalAdsController: there is no NetworkReachabilityController; the ad network is not registered with it");
    return;
  }
  watcher->AddNetworkReachableEvent(std::move(callback), true, true);
}

void UniversalAdsController::SetActive(engine::Ref<engine::SceneObject>& object, bool active) {
  if (engine::SceneObject* o = object.Get()) o->SetActive(active);
}

// Reads the object's own switch. An empty reference counts as inactive, which lets the playback
// routine run without a skip button.
bool UniversalAdsController::IsActive(const engine::Ref<engine::SceneObject>& object) const {
  const engine::SceneObject* o = object.Get();
  return o && o->ActiveSelf();
}

// Runs twice for a skipped ad, once from the button and again when the playback routine notices
// the stop; switching on what is already on changes nothing.
void UniversalAdsController::ShowAfterAd() {
  SetActive(afterAdImageReference, true);
  SetActive(closeButtonReference, true);
}

// Both kinds start out ready, so the first ad of each needs no preparation time. A missing image,
// player or button is logged and the remaining setup still runs; without a player an ad goes
// straight to its after-ad picture once the start grace is over.
void UniversalAdsController::PreProcessForDemoAdNetwork() {
  m_IsDemoRewardedVideoAdReady = true;
  m_IsDemoVideoAdReady = true;
  const std::string self = "UniversalAdsController on \"" + Object().Name() + "\": ";
  if (engine::SceneObject* o = afterAdImageReference.Get()) {
    if (engine::UIImage* image = o->GetComponent<engine::UIImage>()) {
      image->sprite = afterAdSprite;
    } else {
      engine::Log::Error(self + "the after-ad object \"" + o->Name() + "\" has no image");
    }
  }
  m_VideoPlayerControllerForAds = Object().GetComponent<engine::VideoClipPlayer>();
  if (engine::VideoClipPlayer* player = m_VideoPlayerControllerForAds.Get()) {
    player->clip = videoAdClip;
  } else {
    engine::Log::Error(self + "the object has no video player for the demo ads");
  }
  // An empty reference is passed over silently, whereas an object that is set but carries no
  // button is logged as an error.
  auto bind = [&](engine::Ref<engine::SceneObject>& object, void (UniversalAdsController::*handler)(),
                  const char* what) {
    engine::SceneObject* o = object.Get();
    if (!o) return;
    if (engine::UIButton* button = o->GetComponent<engine::UIButton>()) {
      button->AddListener(engine::Callback<>::Bind(this, handler));
    } else {
      engine::Log::Error(self + "the " + what + " object \"" + o->Name() + "\" has no button");
    }
  };
  bind(skipButtonReference, &UniversalAdsController::OnSkipButton, "skip");
  bind(closeButtonReference, &UniversalAdsController::OnCloseButton, "close");
}

engine::FrameRoutine UniversalAdsController::InitializeAdNetwork() {
  co_await engine::WaitSeconds{kLiveStep};
  RegisterStanding(engine::Callback<>::Bind(this, &UniversalAdsController::OnNetworkReachableForInitialisation));
  co_await engine::WaitSeconds{kLiveStep};
  // Read only after both waits, so a change to showBannerAd during the first two seconds still
  // counts.
  if (showBannerAd) EnableBannerAd();
}

// Plays one demo ad from camera on to after-ad picture. It never clears the on-screen flag itself:
// every way out leaves the close button showing, and OnCloseButton finishes the ad.
engine::FrameRoutine UniversalAdsController::DemoAdController() {
  const bool interstitial = m_IsAdvertisementVideoAd;
  const engine::WaitSeconds poll{kPollCycle};
  SetActive(cameraReference, true);
  SetActive(afterAdImageReference, false);
  SetActive(skipButtonReference, false);
  SetActive(closeButtonReference, false);
  if (engine::VideoClipPlayer* player = m_VideoPlayerControllerForAds.Get()) player->Play();
  co_await engine::WaitSeconds{kStartGrace};

  // A clip that never started has not been watched: no reward, only the way out.
  engine::VideoClipPlayer* player = m_VideoPlayerControllerForAds.Get();
  // A clip shorter than the grace time has already stopped by now, so PlayedToEnd tells it apart
  // from one that never started.
  if (!player || (!player->IsPlaying() && !player->PlayedToEnd())) {
    engine::Log::Warning("UniversalAdsController: the demo ad's clip did not start");
    if (player) player->Stop();
    ShowAfterAd();
    co_return;
  }
  while (!m_IsAdvertisementAdStopedForecfully) {
    player = m_VideoPlayerControllerForAds.Get();
    if (!player || !player->IsPlaying()) break;
    if (interstitial && player->PlaybackTime() >= kSkipAfter && !IsActive(skipButtonReference)) {
      SetActive(skipButtonReference, true);
    }
    co_await poll;
  }
  if (interstitial && IsActive(skipButtonReference)) SetActive(skipButtonReference, false);
  if (engine::VideoClipPlayer* p = m_VideoPlayerControllerForAds.Get()) p->Stop();
  ShowAfterAd();
  // The reward is reported when playback ends, before the player presses close, so a watched
  // rewarded ad calls completed first and closed afterwards.
  if (!interstitial) CallIfSet(OnRewardedVideoAdSuccessfullyCompletedEvent);
}

void UniversalAdsController::OnSkipButton() {
  SetActive(skipButtonReference, false);
  ShowAfterAd();
  // Only raises the flag; the playback routine stops the player at its next poll.
  m_IsAdvertisementAdStopedForecfully = true;
  CallIfSet(m_IsAdvertisementVideoAd ? OnInterstetialAdSkipedEvent : OnRewardedVideoAdSkipedEvent);
}

void UniversalAdsController::OnCloseButton() {
  // Closed within the poll cycle after a skip: the playback ends here, not beside the next ad.
  if (GetEngine().Routines().IsRunning(m_PlaybackRoutine)) {
    // Example: skip at 7.02 s, close at 7.05 s, next poll at 7.10 s. Left running, the routine
    // would switch the after-ad picture and close button back on after the ad was closed.
    StopRoutine(m_PlaybackRoutine);
    if (engine::VideoClipPlayer* p = m_VideoPlayerControllerForAds.Get()) p->Stop();
    SetActive(skipButtonReference, false);
  }
  SetActive(cameraReference, false);
  SetActive(closeButtonReference, false);
  SetActive(afterAdImageReference, false);
  // Cleared before the closed callback, so that callback can already show the other kind if it is
  // ready. The kind just closed must first go through its preparation.
  m_IsDemoAdOnScreen = false;
  if (m_IsAdvertisementVideoAd) {
    CallIfSet(OnInterstetialAdClosedEvent);
    if (enableDebugAdNetwork) StartRoutine(PrepeareDemoVideoAd());
  } else {
    CallIfSet(OnRewardedVideoAdClosedEvent);
    if (enableDebugAdNetwork) StartRoutine(PrepeareDemoRewardedVideoAd());
  }
}

// Counts from the close, not from the show request: with the default 5 s, an ad closed at game
// second 60 is ready again at 65.
engine::FrameRoutine UniversalAdsController::PrepeareDemoRewardedVideoAd() {
  co_await engine::WaitSeconds{durationForPrepearingRewardVideoAd};
  m_IsDemoRewardedVideoAdReady = true;
}

engine::FrameRoutine UniversalAdsController::PrepeareDemoVideoAd() {
  engine::Log::Info("DemoVideoAd - NotReady");
  co_await engine::WaitSeconds{durationForPrepearingVideoAd};
  m_IsDemoVideoAdReady = true;
  engine::Log::Info("DemoVideoAd - Ready");
}

}  // namespace com::orvane::gameplay::service
