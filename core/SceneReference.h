#pragma once

#include <string>

#include "core/SceneVariable.h"
#include "engine/object/Handle.h"

namespace com::orvane::core {

// An entry of a scene list: a scene name, or a shared SceneVariable. Nothing chooses between them
// yet; the fields are read as authored.
class SceneReference {
 public:
  bool UseConstant = true;
  engine::Ref<SceneVariable> Variable;

  const std::string& SceneName() const { return sceneName_; }

 private:
  friend struct SceneReferenceFields;
  std::string sceneName_;
};

}  // namespace com::orvane::core
