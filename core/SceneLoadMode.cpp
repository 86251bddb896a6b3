// The engine's scene load mode as a field of scene and asset files. The engine does not name it in
// its registry; the framework's scene variables are the first fields of this type.

#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneManager.h"

namespace com::orvane::core {
namespace {

const engine::RegisterEnum<engine::SceneLoadMode> kSceneLoadModeType{
    "SceneLoadMode", {{"Replace", engine::SceneLoadMode::Replace}, {"Add", engine::SceneLoadMode::Add}}};

}  // namespace
}  // namespace com::orvane::core
