#pragma once
// What a field reader needs from the loader: references resolved once every object of the file
// exists, and data assets by name. Implemented by the scene and asset loaders.

#include <functional>
#include <string>
#include <typeindex>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class DataAsset;
class HandleTarget;
class SceneObject;

class LoadContext {
 public:
  virtual ~LoadContext() = default;

  // A reference to an object of the file. Once every object exists, `pick` chooses the target on
  // the referenced object (the object itself or one of its components; null when it has none) and
  // `set` stores it. A dangling reference, or a pick that finds nothing, is a LoadError naming `what`.
  virtual void ResolveLater(const nlohmann::json& reference, std::function<HandleTarget*(SceneObject&)> pick,
                            std::string what, std::function<void(HandleTarget*)> set) = 0;
  // A data asset by name, loaded on first use. type is the asset's class.
  virtual DataAsset* ResolveAsset(const nlohmann::json& reference, std::type_index type) = 0;
};

}  // namespace engine
