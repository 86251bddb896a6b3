#pragma once
// A scene file read and checked: every object with its node values and its components, created
// and with their fields read, every reference checked against the file. Creating the scene from
// it cannot fail. Extra checks (the file checker's) read it too.

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/object/Component.h"

namespace engine {

struct TypeInfo;

struct SceneComponentDesc {
  const TypeInfo* type = nullptr;  // null when the file names no registered type (an error)
  std::string id;                  // the file's id for the component, unique on its object
  bool enabled = true;
  // As written, overrides applied; points into the description (null: the file gives none).
  const nlohmann::json* fields = nullptr;
  // Fields read; references to objects are set when the objects are created. Null for an
  // unknown type, and once the scene has been created (the object owns it then).
  std::unique_ptr<Component> instance;
};

struct SceneObjectDesc {
  std::string id;            // unique in its scope: the file, or one placement of a template
  std::string path;          // for messages: names from the root ("Player/Camera")
  std::string fromTemplate;  // the template the object was placed from, if any
  std::string placement;     // the id of the placement it came from, if that has one
  // What the object was read from: its node in the document, or in a template tree as expanded;
  // and the placement it came from as written (null for an object written plainly).
  const nlohmann::json* node = nullptr;
  const nlohmann::json* site = nullptr;
  std::string name;
  std::string tag = "Untagged";
  int layer = 0;
  bool active = true;
  Vec3 position;
  Quat rotation;
  Vec3 scale = Vec3::One();
  int parent = -1;  // index in SceneDescription::objects; parents come first
  int scope = 0;
  bool dormantTemplate = false;  // the root of a template kept for clones: never active, never found
  bool checkOnly = false;        // an unused template, read only to check it; never created
  std::vector<SceneComponentDesc> components;
};

struct SceneObjectReference {
  int from = -1;  // the object whose field holds the reference
  int target = -1;
  std::function<void(HandleTarget*)> set;  // receives the created object
};

struct SceneDescription {
  std::string file;
  nlohmann::json document;                          // the file as parsed
  std::deque<nlohmann::json> placements;            // template trees as placed, overrides applied
  std::vector<std::pair<int, std::string>> layers;  // names the file gives to layers
  std::deque<SceneObjectDesc> objects;              // in creation order, parents before children
  std::vector<SceneObjectReference> objectReferences;

  // The first object (not of an unused template) with this path, or null.
  const SceneObjectDesc* FindByPath(std::string_view path) const {
    for (const SceneObjectDesc& o : objects) {
      if (!o.checkOnly && o.path == path) return &o;
    }
    return nullptr;
  }
};

}  // namespace engine
