#pragma once
// Reads a scene file into a checked description, reporting every error it finds to the sink (so
// the checker lists them all). A description read with errors must not be created.
//
//   {
//     "layers": {"8": "Enemy"},
//     "templates": {"Enemy": {<object>}},
//     "objects": [<object>, ...]
//   }
//   object: {"id", "name", "tag", "layer" (index or name), "active", "position", "rotation" (Euler
//            degrees), "scale", "components": [{"type", "id", "enabled", "fields": {...}}],
//            "children": [<object>, ...]}
//           or a placement of a template: {"id", "template": "Enemy", "overrides": {...}, ...}
//
// References name an object by its id (the nearest scope first: the template placement it is
// in, then the placements around it, then the file), "@Template" for the template kept dormant
// for clones, or {"id": ..., "component": <component id>}. A component reference takes the
// component of the field's type on that object. Assets are named by their path under assets/.

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/scene/SceneFileDescription.h"
#include "engine/scene/SceneFileError.h"

namespace engine {

class AssetDatabase;

// Null when the file cannot be read or is not JSON (reported).
std::unique_ptr<SceneDescription> ReadSceneFile(const std::string& path, AssetDatabase& assets, SceneErrorSink& sink);
std::unique_ptr<SceneDescription> ReadSceneText(std::string_view text, AssetDatabase& assets, SceneErrorSink& sink);
std::unique_ptr<SceneDescription> ReadSceneDocument(nlohmann::json document, AssetDatabase& assets,
                                                    SceneErrorSink& sink);

}  // namespace engine
