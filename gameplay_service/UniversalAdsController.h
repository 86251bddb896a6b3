#pragma once
// The one front through which game code asks for advertisements: interstitials, rewarded videos and
// a banner. Each request says whether an ad is ready, shows one, and reports the outcome to the
// callbacks the requester passed (completed, skipped, closed).
//
// With `enableDebugAdNetwork` it runs the demo network: the ad is the demo clip played on the ad
// camera object, with a skip button (interstitials, from 5 s of playback), an after-ad picture and
// a close button; the next demo ad of a kind is ready after its preparation time. Without it the
// live path only registers its standing callbacks with the network watcher: no ad is ever ready.
// One instance lives for the whole run.

#include "engine/callback/Callback.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/object/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/routine/FrameRoutine.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoClipPlayer.h"

namespace com::orvane::gameplay::service {

class UniversalAdsController final : public engine::ComponentOf<UniversalAdsController> {
 public:
  static inline engine::Ref<UniversalAdsController> Instance;

  // Editor values.
  bool showBannerAd = false;
  bool enableDebugAdNetwork = true;
  float durationForPrepearingRewardVideoAd = 5.0f;
  float durationForPrepearingVideoAd = 5.0f;
  engine::Ref<engine::Sprite> afterAdSprite;
  engine::Ref<engine::VideoClip> videoAdClip;
  engine::Ref<engine::SceneObject> cameraReference;
  engine::Ref<engine::SceneObject> afterAdImageReference;
  engine::Ref<engine::SceneObject> skipButtonReference;
  engine::Ref<engine::SceneObject> closeButtonReference;

  // The callbacks of the last request of each kind; empty ones are never called.
  engine::Callback<> OnInterstetialAdSkipedEvent;
  engine::Callback<> OnInterstetialAdClosedEvent;
  engine::Callback<> OnRewardedVideoAdSuccessfullyCompletedEvent;
  engine::Callback<> OnRewardedVideoAdSkipedEvent;
  engine::Callback<> OnRewardedVideoAdClosedEvent;

  // Demo network only, and never while a demo ad is on screen (the two would share one player).
  bool IsInterstetialAdReady() const;
  bool IsRewardedVideoAdReady() const;
  bool IsBannerAdReady() const { return false; }

  // The callbacks are stored even when the request is refused.
  void ShowInterstetialAd(engine::Callback<> OnInterstetialAdClosedEvent = {},
                          engine::Callback<> OnInterstetialAdSkipedEvent = {});
  void ShowRewardVideoAd(engine::Callback<> OnRewardedVideoAdSuccessfullyCompletedEvent = {});
  void ShowRewardVideoAd(engine::Callback<> OnRewardedVideoAdSuccessfullyCompletedEvent,
                         engine::Callback<> OnRewardedVideoAdClosedEvent);
  void ShowRewardVideoAd(engine::Callback<> OnRewardedVideoAdSuccessfullyCompletedEvent,
                         engine::Callback<> OnRewardedVideoAdSkipedEvent,
                         engine::Callback<> OnRewardedVideoAdClosedEvent);
  // Registers the banner's standing callback with the network watcher; nothing else.
  void EnableBannerAd();

  void InvokeSkippedEventForInterstetialAd() { CallIfSet(OnInterstetialAdSkipedEvent); }
  void InvokeClosedEventForInterstetialAd() { CallIfSet(OnInterstetialAdClosedEvent); }
  void InvokeSuccessfulEventForRewardVideoAd() { CallIfSet(OnRewardedVideoAdSuccessfullyCompletedEvent); }
  void InvokeSkippedEventForRewardVideoAd() { CallIfSet(OnRewardedVideoAdSkipedEvent); }
  void InvokeClosedEventForRewardVideoAd() { CallIfSet(OnRewardedVideoAdClosedEvent); }

  // A demo ad is shown: from its show request until its close button is pressed.
  bool IsDemoAdOnScreen() const { return m_IsDemoAdOnScreen; }
  // The kind shown last: true an interstitial, false a rewarded ad.
  bool IsAdvertisementVideoAd() const { return m_IsAdvertisementVideoAd; }

  void OnCreate() override;
  void OnFirstFrame() override;

 private:
  static void CallIfSet(const engine::Callback<>& callback) {
    if (callback) callback();
  }
  void PreProcessForDemoAdNetwork();
  engine::FrameRoutine InitializeAdNetwork();
  engine::FrameRoutine DemoAdController();
  engine::FrameRoutine PrepeareDemoRewardedVideoAd();
  engine::FrameRoutine PrepeareDemoVideoAd();
  void OnSkipButton();
  void OnCloseButton();
  void SetActive(engine::Ref<engine::SceneObject>& object, bool active);
  bool IsActive(const engine::Ref<engine::SceneObject>& object) const;
  void ShowAfterAd();
  void RegisterStanding(engine::Callback<> callback);
  // The watcher's standing entries of the live path: bound to this controller, distinct, and
  // doing nothing.
  void OnNetworkReachableForInitialisation() {}
  void OnNetworkReachableForBanner() {}

  engine::Ref<engine::VideoClipPlayer> m_VideoPlayerControllerForAds;
  bool m_IsAdvertisementVideoAd = false;
  bool m_IsAdvertisementAdStopedForecfully = false;
  bool m_IsDemoRewardedVideoAdReady = false;
  bool m_IsDemoVideoAdReady = false;
  bool m_IsDemoAdOnScreen = false;
  bool m_IsOwner = false;
  engine::RoutineId m_PlaybackRoutine;
};

}  // namespace com::orvane::gameplay::service
