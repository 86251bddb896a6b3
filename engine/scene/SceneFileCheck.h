#pragma once
// Checks scene and asset files without running them: every error of every file, one per line,
// "file: object: field: message". Game rules join through AddSceneCheck, run on every scene file
// the checker reads (components of an unknown type have no instance there; field values that do
// not read keep their defaults).

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/scene/SceneFileDescription.h"
#include "engine/scene/SceneFileError.h"

namespace engine {

using SceneCheck = std::function<void(const SceneDescription& scene, SceneErrorSink& errors)>;

// Returns an id for RemoveSceneCheck.
int AddSceneCheck(SceneCheck check);
void RemoveSceneCheck(int id);
// Runs every added check on a scene that read without errors. Loading runs them too, so a file that
// `boxing check` refuses is refused at load.
void RunSceneChecks(const SceneDescription& scene, SceneErrorSink& errors);

// Paths are scene files, asset files or folders of them (every .json below, in name order). A file
// with a "type" member is an asset, any other a scene; data assets are looked up under the nearest
// enclosing folder named "assets" (else the parent of a "scenes" folder, else the file's folder).
// Writes each error on its own line and a last line with the counts; returns the number of errors.
int CheckSceneFiles(const std::vector<std::string>& paths, std::ostream& out);

}  // namespace engine
