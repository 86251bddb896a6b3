#pragma once
// Scenes from files: <assets>/scenes/<Name>.json, with data assets named relative to <assets>.
// Add it to the engine's scene manager; loading by name, in the background, Replace and Add then
// work as for any scene.
//
//   engine::SceneFileSource files(BOXING_SOURCE_DIR "/assets");
//   engine.Scenes().AddSource(files);
//
// Preparing reads the whole file, creates its components and reads their fields, and checks every
// reference; a bad file is refused with one message naming the file, object and field, and the
// running scene goes on untouched. Prepare runs on the main thread (it creates components).

#include <memory>
#include <string>

#include "engine/scene/SceneManager.h"

namespace engine {

class AssetDatabase;

class SceneFileSource final : public SceneSource {
 public:
  // Points `assets` at the same folder when it has no folder yet.
  explicit SceneFileSource(std::string assetsFolder);
  SceneFileSource(std::string assetsFolder, AssetDatabase& assets);

  bool Contains(const std::string& name) const override;
  std::unique_ptr<PreparedScene> Prepare(const std::string& name, std::string& error) override;

  // The file of a scene name (names are checked like asset names: no way out of the folder).
  std::string PathOf(const std::string& name) const;
  const std::string& Folder() const { return folder_; }

 private:
  std::string folder_;
  AssetDatabase& assets_;
};

}  // namespace engine
