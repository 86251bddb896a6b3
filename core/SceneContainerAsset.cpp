/*
 * Registers the scene list asset with the engine's type registry, giving its one field a name and
 * a description.
 */
#include "core/SceneContainerAsset.h"

#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::core {
namespace {

const engine::RegisterAsset<SceneContainerAsset> kSceneContainerAssetType{
    "SceneContainerAsset", [](auto& t) {
      t.Field("listOfScene", &SceneContainerAsset::listOfScene, "The listed scenes; not read yet");
    }};

}  // namespace
}  // namespace com::orvane::core
