/*
 * Maps a scene name to a JSON file under the assets folder and turns that file into a prepared
 * scene. Prepare refuses a bad name, reads the file into a description, runs the scene checks only
 * if reading reported nothing, then hands the description to the scene. One sink collects errors
 * from both steps.
 */
#include "engine/scene/SceneFileSource.h"

#include <filesystem>

#include "engine/asset/AssetDatabase.h"
#include "engine/scene/SceneFileCheck.h"
#include "engine/scene/SceneFileReader.h"
#include "engine/scene/SceneFileScene.h"

namespace engine {

SceneFileSource::SceneFileSource(std::string assetsFolder)
    : SceneFileSource(std::move(assetsFolder), AssetDatabase::Instance()) {}

SceneFileSource::SceneFileSource(std::string assetsFolder, AssetDatabase& assets)
    : folder_(std::move(assetsFolder)), assets_(assets) {
  // A database that already has a root keeps it, even when it differs from folder_.
  if (assets_.Root().empty()) assets_.SetRoot(folder_);
}

std::string SceneFileSource::PathOf(const std::string& name) const {
  std::string path = folder_;
  if (!path.empty() && path.back() != '/') path += '/';
  return path + "scenes/" + name + ".json";
}

bool SceneFileSource::Contains(const std::string& name) const {
  // With an error_code, a file system failure gives false instead of an exception.
  std::error_code ec;
  return AssetDatabase::IsAssetName(name) && std::filesystem::is_regular_file(PathOf(name), ec);
}

std::unique_ptr<PreparedScene> SceneFileSource::Prepare(const std::string& name, std::string& error) {
  if (!AssetDatabase::IsAssetName(name)) {
    error = "\"" + name + "\" is not a scene name";
    return nullptr;
  }
  SceneErrorSink sink(PathOf(name));
  std::unique_ptr<SceneDescription> description = ReadSceneFile(sink.File(), assets_, sink);
  if (description && sink.Empty()) RunSceneChecks(*description, sink);
  if (!description || !sink.Empty()) {
    error = sink.Summary();
    return nullptr;
  }
  return std::make_unique<SceneFileScene>(std::move(description));
}

}  // namespace engine
