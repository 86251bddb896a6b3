#pragma once
// The templates of one scene file: object trees written once, placed many times with overrides,
// or kept dormant so code can clone them while the scene runs.
//
// A placement is an object with "template": its own "position", "rotation", "scale", "name",
// "tag", "layer" and "active" replace the template root's; "overrides" changes the tree:
//   "overrides": {
//     "name": "Enemy1",                                  // root properties, as above
//     "components": {"NPCMoveTowards": {"speed": 2}},    // root component (type or id): fields
//     "children": {"Body/Head": {"active": false}}       // a descendant (path of names or id)
//   }
// and its "components" and "children" are added to the root's.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/SceneFileError.h"

namespace engine {

// An error in a placement: the value it is about (null when none), the field and the message.
using PlacementReport = std::function<void(const nlohmann::json* at, const std::string& field, const std::string& message)>;

class TemplateLibrary {
 public:
  // Reads a file's "templates" member (an object of name -> object tree). The trees are kept by
  // address: `templates` must outlive the library.
  void Read(const nlohmann::json& templates, SceneErrorSink& sink);

  bool Contains(std::string_view name) const { return templates_.find(name) != templates_.end(); }
  const nlohmann::json* Find(std::string_view name) const;
  std::vector<std::string> Names() const;
  // The templates a template's tree places (its root and its descendants), as written.
  std::vector<std::string> Placed(std::string_view name) const;

  // The object tree of one placement `site`: the template with the site's properties and
  // overrides applied. The site's "id", "template" and "overrides" are not part of the result.
  // Overrides that name nothing in the template are reported and left out.
  nlohmann::json Expand(std::string_view name, const nlohmann::json& site, const PlacementReport& report) const;

 private:
  std::map<std::string, const nlohmann::json*, std::less<>> templates_;
};

}  // namespace engine
