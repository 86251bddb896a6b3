/*
 * Starts a scene load from authored settings, and registers those settings with the type registry.
 */
#include "core/SceneVariable.h"

#include <utility>

#include "core/SceneTransitionController.h"
#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::core {

void SceneVariable::LoadScene(engine::Callback<float> OnUpdatingProgression, engine::Callback<> OnSceneLoaded,
                              float initalDelayToInvokeOnSceneLoaded) const {
  // The bar speed is read once, here, so a later change affects the next load only. A refusal is
  // only logged: the caller gets no result and neither callback runs.
  SceneTransitionController::LoadScene(sceneName_, std::move(OnUpdatingProgression), std::move(OnSceneLoaded),
                                       animationSpeedForLoadingBar_.Value(), initalDelayToInvokeOnSceneLoaded,
                                       loadSceneMode_);
}

// Must stay outside the unnamed namespace, or it is no longer the friend that may reach the
// private fields.
struct SceneVariableFields {
  static void Describe(engine::TypeBuilder<SceneVariable>& t) {
    t.Field("sceneName", &SceneVariable::sceneName_, "Name of the scene LoadScene loads");
    t.Field("animationSpeedForLoadingBar", &SceneVariable::animationSpeedForLoadingBar_,
        "Share (0..1) of the gap to the load progress the loading bar closes each step");
    t.Field("loadSceneMode", &SceneVariable::loadSceneMode_, "Replace the running scene or add this one beside it");
  }
};

namespace {

const engine::RegisterAsset<SceneVariable> kSceneVariableType{
    "SceneVariable", [](auto& t) { SceneVariableFields::Describe(t); }};

}  // namespace
}  // namespace com::orvane::core
