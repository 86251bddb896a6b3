/*
 * Registers the scene list entry as a record, so its three fields can be named in authored data.
 */
#include "core/SceneReference.h"

#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::core {

// The friend that SceneReference names, needed to reach sceneName_; inside the unnamed namespace
// it would be another type without access.
struct SceneReferenceFields {
  static void Describe(engine::TypeBuilder<SceneReference>& t) {
    t.Field("sceneName", &SceneReference::sceneName_,
        "The scene's name; not read yet (nothing loads a scene from a scene list)");
    t.Field("UseConstant", &SceneReference::UseConstant,
        "Not read: nothing chooses between the name and the variable yet");
    t.Field("Variable", &SceneReference::Variable,
        "A shared SceneVariable; not read yet (nothing loads a scene from a scene list)");
  }
};

namespace {

const engine::RegisterRecord<SceneReference> kSceneReferenceType{
    "SceneReference", [](auto& t) { SceneReferenceFields::Describe(t); }};

}  // namespace
}  // namespace com::orvane::core
