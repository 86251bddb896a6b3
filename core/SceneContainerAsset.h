#pragma once

#include <vector>

#include "core/SceneReference.h"
#include "engine/reflect/DataAsset.h"

namespace com::orvane::core {

// A designer-authored list of scenes for tools and game code to pick from.
class SceneContainerAsset : public engine::DataAsset {
 public:
  std::vector<SceneReference> listOfScene;
};

}  // namespace com::orvane::core
