#pragma once
// What a field reader needs from the loader: references to objects of the file, and data assets by
// name. Implemented by the scene and asset loaders (and by readers of plain values, which refuse
// references).

#include <functional>
#include <string>
#include <typeindex>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class Component;
class DataAsset;
class HandleTarget;
class SceneObject;

// What a reference field points at on the object it names. Declared rather than computed from a
// live object, so the scene loader can check references before any object exists.
struct ReferenceWanted {
  // For messages: "object", "node", or the component type's name.
  std::string what;
  // Empty: the object itself. Otherwise the component as the field's class (as a handle target),
  // or null when the component is not one.
  std::function<HandleTarget*(Component&)> fromComponent;
};

class LoadContext {
 public:
  virtual ~LoadContext() = default;

  // A reference to an object of the file (an id, "@Template", {"id": ..., "component": ...}). The
  // loader checks it against the file and calls `set` with the target, before the load ends: a
  // component at once or later, the object itself once it exists. A dangling, ambiguous or
  // mistyped reference is a LoadError. The field codecs call this form.
  virtual void ResolveReference(const nlohmann::json& reference, const ReferenceWanted& wanted,
                                std::function<void(HandleTarget*)> set);

  // The same with the target chosen on the live object by `pick` (null: none there); a reader
  // that refuses references throws from here. ResolveReference comes here unless overridden.
  virtual void ResolveLater(const nlohmann::json& reference, std::function<HandleTarget*(SceneObject&)> pick,
                            std::string what, std::function<void(HandleTarget*)> set) = 0;

  // A data asset by name, loaded on first use. type is the field's asset class (for messages).
  virtual DataAsset* ResolveAsset(const nlohmann::json& reference, std::type_index type) = 0;
};

}  // namespace engine
