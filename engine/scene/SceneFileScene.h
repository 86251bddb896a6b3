#pragma once
// A scene file read and checked, ready to create. Creating cannot fail: every value was read and
// every reference checked when the file was prepared.

#include <memory>

#include "engine/scene/SceneFileDescription.h"
#include "engine/scene/SceneManager.h"

namespace engine {

class SceneFileScene final : public PreparedScene {
 public:
  explicit SceneFileScene(std::unique_ptr<SceneDescription> description) : description_(std::move(description)) {}

  // Names the file's layers, creates the objects in file order (parents first) with their
  // components, then sets the references to objects. The components move into the scene, so a
  // prepared scene is created once; a second call logs an error and creates nothing.
  void Instantiate(Engine& engine) override;

  const SceneDescription& Description() const { return *description_; }

 private:
  std::unique_ptr<SceneDescription> description_;
  bool created_ = false;
};

}  // namespace engine
