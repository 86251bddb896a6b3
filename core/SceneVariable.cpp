/*
 * Lets a scene asset start its own load by handing its stored name, bar speed and mode to
 * SceneTransitionController, and registers those fields for authoring.
 */
#include "core/SceneVariable.h"

#include <utility>

#include "core/SceneTransitionController.h"
#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::core {

// The bar speed is read once, at the call, so changing the asset or its float source later doesn't
// alter a load already running.
void SceneVariable::LoadScene(engine::Callback<float> OnUpdatingProgression, engine::Callback<> OnSceneLoaded,
                              float initalDelayToInvokeOnSceneLoaded) const {
  SceneTransitionController::LoadScene(sceneName_, std::move(OnUpdatingProgression), std::move(OnSceneLoaded),
                                       animationSpeedForLoadingBar_.Value(), initalDelayToInvokeOnSceneLoaded,
                                       loadSceneMode_);
}

// A friend of SceneVariable, since the fields it lists are private.
struct SceneVariableFields {
  static void Describe(engine::TypeBuilder<SceneVariable>& t) {
    t.Field("sceneName", &SceneVariable::sceneName_);
    t.Field("animationSpeedForLoadingBar", &SceneVariable::animationSpeedForLoadingBar_);
    t.Field("loadSceneMode", &SceneVariable::loadSceneMode_);
  }
};

namespace {

const engine::RegisterAsset<SceneVariable> kSceneVariableType{
    "SceneVariable", [](auto& t) { SceneVariableFields::Describe(t); }};

}  // namespace
}  // namespace com::orvane::core
