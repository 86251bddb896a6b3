#pragma once
// The demo ad network built in code, as a scene would give it: the ads controller with its video
// player, the ad camera, the after-ad image, the skip and close buttons, and the network watcher,
// on an engine with an in-memory settings store. The clip comes from the video tests' own copy of
// the assets (see VideoTestClips.h).

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/network/DeviceReachability.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/video/VideoClipPlayer.h"
#include "gameplay_service/NetworkReachabilityController.h"
#include "gameplay_service/UniversalAdsController.h"
#include "tests/engine/video/VideoTestClips.h"

namespace com::orvane::gameplay::service::test {

inline constexpr const char* kInterstitialNotReady =
    "'InterstetialAd' not ready yet. Please use 'IsInterstetialAdReady' to ensure to show your ad";
inline constexpr const char* kRewardedNotReady =
    "'RewardedVideAd' not ready yet. Please use 'IsRewardedVideoAdReady' to ensure to show your ad";
inline constexpr int kClipFrames = 360;  // the demo clip's 6 s at the headless 1/60 s
inline constexpr int kPollFrames = 6;    // the playback routine's 0.1 s cycle

// Counts the calls of each outcome callback; each counter's Hit is a callback of its own.
struct Outcome : engine::HandleTarget {
  int calls = 0;
  uint64_t frame = 0;  // of the last call
  std::function<void()> onCall;
  void Hit() {
    ++calls;
    frame = engine::Engine::Current()->GetTime().FrameCount();
    if (onCall) onCall();
  }
  engine::Callback<> Callback() { return engine::Callback<>::Bind(this, &Outcome::Hit); }
};

struct AdsOptions {
  bool demo = true;
  bool banner = false;
  bool online = true;
  bool watcher = true;
  float rewardedPreparation = 2.0f;
  float interstitialPreparation = 3.0f;
  std::filesystem::path dataFolder;  // empty: settings in memory
};

struct AdsScene {
  AdsOptions options;
  engine::ForcedReachability device;
  engine::LogCapture log;
  engine::Engine engine;
  engine::Application& app = engine::Application::Install(engine, AppOptions(options));
  engine::Texture picture{4, 4, engine::Color::White()};
  std::unique_ptr<engine::Sprite> afterAd = engine::Sprite::WholeOf(picture);
  engine::SceneObject& camera = engine.CreateObject("AdCamera");
  engine::SceneObject& afterAdImage = engine.CreateObject("AfterAdImage");
  engine::SceneObject& skip = engine.CreateObject("SkipButton");
  engine::SceneObject& close = engine.CreateObject("CloseButton");
  UniversalAdsController* ads = nullptr;
  engine::VideoClipPlayer* player = nullptr;

  AdsScene(engine::VideoClip* clip, const AdsOptions& o = {})
      : options(o),
        device(o.online ? engine::InternetReachability::ReachableViaLocalAreaNetwork
                        : engine::InternetReachability::NotReachable) {
    afterAdImage.AddComponent<engine::UIImage>();
    skip.AddComponent<engine::UIButton>();
    close.AddComponent<engine::UIButton>();
    for (engine::SceneObject* o : {&camera, &afterAdImage, &skip, &close}) o->SetActive(false);
    engine.BeginBatch();
    if (o.watcher) engine.CreateObject("Network").AddComponent<NetworkReachabilityController>();
    engine::SceneObject& holder = engine.CreateObject("Ads");
    player = &holder.AddComponent<engine::VideoClipPlayer>();
    ads = &holder.AddComponent<UniversalAdsController>();
    ads->enableDebugAdNetwork = o.demo;
    ads->showBannerAd = o.banner;
    ads->durationForPrepearingRewardVideoAd = o.rewardedPreparation;
    ads->durationForPrepearingVideoAd = o.interstitialPreparation;
    ads->afterAdSprite = afterAd.get();
    ads->videoAdClip = clip;
    ads->cameraReference = &camera;
    ads->afterAdImageReference = &afterAdImage;
    ads->skipButtonReference = &skip;
    ads->closeButtonReference = &close;
    engine.EndBatch();
    engine.RunFrame();  // the first frame: demo setup or the live path's routine
  }

  static engine::ApplicationOptions AppOptions(const AdsOptions& o) {
    engine::ApplicationOptions a;
    a.dataFolder = o.dataFolder;
    return a;
  }
  void Frames(int n) { engine.RunFrames(n); }
  uint64_t Frame() const { return engine.GetTime().FrameCount(); }
  bool Shown(const engine::SceneObject& o) const { return o.ActiveSelf(); }
  void Press(engine::SceneObject& button) { button.GetComponent<engine::UIButton>()->Click(); }
  // Runs frames until the condition holds (at most `limit`); the frames it took.
  template <class F>
  int RunUntil(F&& done, int limit = 2000) {
    int n = 0;
    while (!done() && n < limit) {
      engine.RunFrame();
      ++n;
    }
    return n;
  }
};

}  // namespace com::orvane::gameplay::service::test
