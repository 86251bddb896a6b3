#pragma once
// Loads a scene in the background while a loading bar advances smoothly, switches to it, and after
// an optional delay tells the caller the scene is in place. One load runs at a time in the whole
// program: a request made while one runs (also from inside its OnSceneLoaded) is refused.
//
// The sequence is a routine owned by the engine, so it outlives the caller's scene when the load
// replaces it. The bar is reported through OnUpdatingProgression only: any UI (a fill image) binds
// its setter there.

#include <string>

#include "engine/callback/Callback.h"
#include "engine/scene/SceneManager.h"

namespace com::orvane::core {

class SceneTransitionController {
 public:
  SceneTransitionController() = delete;

  // Returns at once; the load goes on in the running engine's routines. Each bar step moves the bar
  // by animationSpeedForLoadingBar (clamped to 1) of the distance left to the load's progress; the
  // bar is reported as exactly 1 before the scene activates. OnSceneLoaded runs
  // initalDelayToInvokeOnSceneLoaded real seconds (whole milliseconds, negatives as 0) after the
  // switch. Refused with an error line: a request while a load runs, a speed below 0.001 (the bar
  // would never fill) and a delay that is not a finite number (it would never end). A load that cannot start or fails is logged once (by the scene
  // manager), never calls OnSceneLoaded and leaves the controller idle again. Absent callbacks, and callbacks whose target was destroyed
  // with the old scene, are skipped.
  static void LoadScene(const std::string& sceneName, engine::Callback<float> OnUpdatingProgression,
                        engine::Callback<> OnSceneLoaded, float animationSpeedForLoadingBar,
                        float initalDelayToInvokeOnSceneLoaded, engine::SceneLoadMode loadSceneMode);

  static bool IsSceneLoadOperationRunning() { return isSceneLoadOperationRunning_; }

 private:
  friend class SceneLoadRunningFlag;
  static inline bool isSceneLoadOperationRunning_ = false;
};

}  // namespace com::orvane::core
