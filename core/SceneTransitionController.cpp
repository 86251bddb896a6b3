/*
 * A request passes the checks in LoadScene, sets the static running flag and starts the
 * LoadSequence coroutine, whose local guard object clears the flag again. The sequence holds scene
 * activation back, eases the bar towards the load's progress, waits until the load is ready, and
 * then allows activation and calls back. Both waiting loops check for failure on each pass, so a
 * failed load ends the sequence before activation is allowed.
 */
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

void LogLoadFailure(const std::string& sceneName, const std::string& reason) {
  engine::Log::Error("Scene transition failed to load scene : " + sceneName + " : " + reason);
}

// The name and callbacks are taken by value so that they live in the coroutine frame: the caller's
// own arguments may be gone after the first wait.
engine::FrameRoutine LoadSequence(engine::Engine& engine, std::string sceneName,
                                  engine::Callback<float> OnUpdatingProgression, engine::Callback<> OnSceneLoaded,
                                  float animationSpeedForLoadingBar, float initalDelayToInvokeOnSceneLoaded,
                                  engine::SceneLoadMode loadSceneMode) {
  SceneLoadRunningFlag running;

  // A factor above 1 would carry the bar past its target and make it swing.
  const float speed = std::clamp(animationSpeedForLoadingBar, 0.0f, 1.0f);
  float bar = 0.0f;

  const std::shared_ptr<engine::SceneLoadOperation> load = engine.Scenes().LoadSceneAsync(sceneName, loadSceneMode);
  if (!load) {
    LogLoadFailure(sceneName, "no scene of that name");
    co_return;
  }
  // Has to come before the first wait, or the new scene could replace the old one while the bar is
  // still filling.
  load->SetAllowSceneActivation(false);

  // Below speed 1 the steps shrink near the target, hence the exit at 0.99. At speed 0.5 with the
  // load ready, the bar goes 0.5, 0.75 and so on to 0.992 in seven steps.
  while (bar <= 0.99f) {
    if (load->Failed()) {
      LogLoadFailure(sceneName, load->Error());
      co_return;
    }
    // Rescaled so that ready means a full bar: progress 0.45 gives 0.5.
    const float target = std::clamp(load->Progress(), 0.0f, kReadyProgress) / kReadyProgress;
    bar = bar + (target - bar) * speed;
    OnUpdatingProgression(bar);
    co_await engine::WaitRealSeconds{kBarStepSeconds};
  }
  OnUpdatingProgression(1.0f);

  // The bar can pass 0.99 slightly early: progress 0.892 gives a target of 0.991, still short of
  // ready.
  while (load->Progress() < kReadyProgress) {
    if (load->Failed()) {
      LogLoadFailure(sceneName, load->Error());
      co_return;
    }
    co_await engine::WaitRealSeconds{kPollSeconds};
  }

  load->SetAllowSceneActivation(true);
  co_await engine::WaitRealSeconds{kPollSeconds};

  // 0.0025 s is cut to 2 ms; 0.0004 s or NaN skips the wait.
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
  if (!(animationSpeedForLoadingBar > 0.0f)) {
    engine::Log::Error("Scene transition refused scene : " + sceneName +
                       " : the loading bar speed must be above 0, or the bar never fills");
    return;
  }
  engine::Engine* engine = engine::Engine::Current();
  if (!engine) {
    engine::Log::Error("Scene transition refused scene : " + sceneName + " : no engine is running");
    return;
  }
  // Set only after the last check: from here on the sequence's guard clears it, so a plain return
  // added below would leave the controller locked.
  isSceneLoadOperationRunning_ = true;
  engine->Routines().Start(LoadSequence(*engine, sceneName, std::move(OnUpdatingProgression), std::move(OnSceneLoaded),
                                        animationSpeedForLoadingBar, initalDelayToInvokeOnSceneLoaded, loadSceneMode),
                           nullptr);
}

}  // namespace com::orvane::core
