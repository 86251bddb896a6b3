#pragma once

#include <string>

#include "core/FloatReference.h"
#include "engine/callback/Callback.h"
#include "engine/reflect/DataAsset.h"
#include "engine/scene/SceneManager.h"

namespace com::orvane::core {

// A scene that can be loaded, with the speed of its loading bar and how it is loaded.
class SceneVariable : public engine::DataAsset {
 public:
  const std::string& SceneName() const { return sceneName_; }

  // Starts SceneTransitionController::LoadScene with this asset's scene, bar speed and load mode.
  void LoadScene(engine::Callback<float> OnUpdatingProgression, engine::Callback<> OnSceneLoaded,
                 float initalDelayToInvokeOnSceneLoaded) const;

 private:
  friend struct SceneVariableFields;
  std::string sceneName_;
  FloatReference animationSpeedForLoadingBar_;
  engine::SceneLoadMode loadSceneMode_ = engine::SceneLoadMode::Replace;
};

}  // namespace com::orvane::core
