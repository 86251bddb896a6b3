/*
 * Registers SceneReference with the engine's type registry; the field list sits in a befriended
 * struct because sceneName_ is private and its member pointer can't be taken elsewhere.
 */
#include "core/SceneReference.h"

#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::core {

struct SceneReferenceFields {
  static void Describe(engine::TypeBuilder<SceneReference>& t) {
    t.Field("sceneName", &SceneReference::sceneName_);
    t.Field("UseConstant", &SceneReference::UseConstant);
    t.Field("Variable", &SceneReference::Variable);
  }
};

namespace {

const engine::RegisterRecord<SceneReference> kSceneReferenceType{
    "SceneReference", [](auto& t) { SceneReferenceFields::Describe(t); }};

}  // namespace
}  // namespace com::orvane::core
