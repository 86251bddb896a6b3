#include "core/SceneTransitionController.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/routine/FrameRoutine.h"

namespace com::orvane::core {

// Held by the load sequence: the controller is idle again whenever the sequence ends, also when it
// stops early or the engine drops it mid-wait, so no later request is locked out.
class SceneLoadRunningFlag {
 public:
  SceneLoadRunningFlag() = default;
  SceneLoadRunningFlag(const SceneLoadRunningFlag&) = delete;
  SceneLoadRunningFlag& operator=(const SceneLoadRunningFlag&) = delete;
  ~SceneLoadRunningFlag() { SceneTransitionController::isSceneLoadOperationRunning_ = false; }
};

namespace {

constexpr double kBarStepSeconds = 0.001;
constexpr double kPollSeconds = 0.033;
constexpr float kReadyProgress = 0.9f;
// Slower than this the bar takes minutes to fill, and below about 3e-6 float steps stop moving it
// before 0.99, so the load would never end and every later one would be refused.
constexpr float kMinimumBarSpeed = 0.001f;

engine::FrameRoutine LoadSequence(engine::Engine& engine, std::string sceneName,
                                  engine::Callback<float> OnUpdatingProgression, engine::Callback<> OnSceneLoaded,
                                  float animationSpeedForLoadingBar, float initalDelayToInvokeOnSceneLoaded,
                                  engine::SceneLoadMode loadSceneMode) {
  SceneLoadRunningFlag running;

  const float speed = std::clamp(animationSpeedForLoadingBar, 0.0f, 1.0f);
  float bar = 0.0f;

  const std::shared_ptr<engine::SceneLoadOperation> load = engine.Scenes().LoadSceneAsync(sceneName, loadSceneMode);
  // A load that cannot start or fails is logged once, by the scene manager, with the scene and
  // the reason; the sequence just ends.
  if (!load) co_return;
  load->SetAllowSceneActivation(false);

  while (bar <= 0.99f) {
    if (load->Failed()) co_return;
    const float target = std::clamp(load->Progress(), 0.0f, kReadyProgress) / kReadyProgress;
    bar = bar + (target - bar) * speed;
    OnUpdatingProgression(bar);
    co_await engine::WaitRealSeconds{kBarStepSeconds};
  }
  OnUpdatingProgression(1.0f);

  while (load->Progress() < kReadyProgress) {
    if (load->Failed()) co_return;
    co_await engine::WaitRealSeconds{kPollSeconds};
  }

  load->SetAllowSceneActivation(true);
  co_await engine::WaitRealSeconds{kPollSeconds};

  const double delayMilliseconds = std::trunc(static_cast<double>(initalDelayToInvokeOnSceneLoaded) * 1000.0);
  if (delayMilliseconds > 0.0) co_await engine::WaitRealSeconds{delayMilliseconds / 1000.0};

  OnSceneLoaded();
}

}  // namespace

void SceneTransitionController::LoadScene(const std::string& sceneName, engine::Callback<float> OnUpdatingProgression,
                                          engine::Callback<> OnSceneLoaded, float animationSpeedForLoadingBar,
                                          float initalDelayToInvokeOnSceneLoaded,
                                          engine::SceneLoadMode loadSceneMode) {
  if (isSceneLoadOperationRunning_) {
    engine::Log::Error("Scene transition already running. Failed to take the request on new loaded scene : " +
                       sceneName);
    return;
  }
  // Also refuses NaN.
  if (!(animationSpeedForLoadingBar >= kMinimumBarSpeed)) {
    engine::Log::Error("Scene transition refused scene : " + sceneName +
                       " : the loading bar speed must be at least 0.001, or the bar never fills");
    return;
  }
  if (!std::isfinite(initalDelayToInvokeOnSceneLoaded)) {
    engine::Log::Error("Scene transition refused scene : " + sceneName +
                       " : the delay must be a finite number of seconds, or the load never ends");
    return;
  }
  engine::Engine* engine = engine::Engine::Current();
  if (!engine) {
    engine::Log::Error("Scene transition refused scene : " + sceneName + " : no engine is running");
    return;
  }
  isSceneLoadOperationRunning_ = true;
  engine->Routines().Start(LoadSequence(*engine, sceneName, std::move(OnUpdatingProgression), std::move(OnSceneLoaded),
                                        animationSpeedForLoadingBar, initalDelayToInvokeOnSceneLoaded, loadSceneMode),
                           nullptr);
}

}  // namespace com::orvane::core
