/*
 * Indexes the templates of a scene document and builds the object tree for one placement of a
 * template. Read keeps pointers into the document; Expand copies the named tree, then writes the
 * site's properties, its overrides and lastly its added components and children into the copy.
 * Only one level is expanded: a placement nested in the template stays a placement, and outer
 * overrides are merged into it so that expanding it in turn applies them. A problem goes to the
 * report callback and the rest of the expansion carries on.
 */
#include "engine/scene/TemplateLibrary.h"

#include "engine/reflect/ValueCodec.h"

namespace engine {
namespace {

using nlohmann::json;

// Keys accepted both directly on a placement and inside its overrides. Expand also walks this list
// to copy the site's direct properties.
constexpr std::string_view kProperties[] = {"name", "tag", "layer", "active", "position", "rotation", "scale"};

bool IsProperty(std::string_view key) {
  for (std::string_view p : kProperties) {
    if (p == key) return true;
  }
  return false;
}

bool IsPlacement(const json& node) { return node.is_object() && node.contains("template"); }

// The name an object of a template tree will have, before overrides.
std::string NodeName(const json& node) {
  // An unnamed placement answers to its template's name, so a path can reach it as "Enemy" without
  // a "name" key. A non-string value counts as absent.
  if (auto it = node.find("name"); it != node.end() && it->is_string()) return it->get<std::string>();
  if (auto it = node.find("template"); it != node.end() && it->is_string()) return it->get<std::string>();
  return {};
}

// A placement inside the template keeps its own overrides; a property given there wins, so it is
// replaced there, never given twice.
void SetProperty(json& node, const std::string& key, const json& value) {
  if (IsPlacement(node)) {
    auto ov = node.find("overrides");
    if (ov != node.end() && ov->is_object() && ov->contains(key)) {
      (*ov)[key] = value;
      return;
    }
  }
  // On a placement without its own override of the key, the value lands beside "template", where
  // Expand reads it as a direct property of the site.
  node[key] = value;
}

// Depth first, starting with the node itself, so the root's own id matches too and the first hit
// in document order wins. Objects inside a nested placement's template are not seen, only children
// written out on the placement.
json* FindById(json& node, std::string_view id) {
  if (auto it = node.find("id"); it != node.end() && it->is_string() && it->get_ref<const std::string&>() == id)
    return &node;
  if (auto children = node.find("children"); children != node.end() && children->is_array()) {
    for (json& child : *children) {
      if (!child.is_object()) continue;
      if (json* found = FindById(child, id)) return found;
    }
  }
  return nullptr;
}

// Walks names down from the root, whose own name is not part of the path: "Body/Hand" takes the
// root's child Body, then Body's child Hand. Among siblings of the same name the first is taken.
json* FindByPath(json& root, std::string_view path) {
  json* node = &root;
  size_t start = 0;
  // The <= also looks up an empty last segment, so "Body/" asks for an unnamed child of Body and
  // does not mean Body itself.
  while (start <= path.size()) {
    const size_t slash = path.find('/', start);
    const std::string_view segment = path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
    auto children = node->find("children");
    if (children == node->end() || !children->is_array()) return nullptr;
    json* next = nullptr;
    for (json& child : *children) {
      if (child.is_object() && NodeName(child) == segment) {
        next = &child;
        break;
      }
    }
    if (!next) return nullptr;
    node = next;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return node;
}

// Holds the report callback by reference, so it must not outlive the call that supplied it.
class Expansion {
 public:
  explicit Expansion(const PlacementReport& report) : report_(report) {}

  // Each node reported here belongs to the placement site, not to the tree copy, so its address
  // stays valid while the copy is being changed.
  void Report(const json& at, const std::string& field, const std::string& message) { report_(&at, field, message); }

  // Merges field by field: fields not mentioned keep the template's value. With {"hp": 50,
  // "speed": 2} in the template and {"hp": 80} here, the result is hp 80 and speed 2.
  void ApplyComponents(json& node, const json& overrides, const std::string& field) {
    if (!overrides.is_object()) {
      Report(overrides, field, "expected an object of component -> fields, found " + JsonKindName(overrides));
      return;
    }
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
      const std::string& key = it.key();
      const std::string at = field + "." + key;
      if (!it->is_object()) {
        Report(*it, at, "expected an object of field values, found " + JsonKindName(*it));
        continue;
      }
      if (IsPlacement(node)) {
        // The placement's own expansion finds the component.
        json& ov = node["overrides"];
        // operator[] inserts null for a missing key, so null here means absent and becomes an
        // empty object. The same step repeats for "components" and for the component's entry.
        if (ov.is_null()) ov = json::object();
        if (!ov.is_object()) continue;  // reported when the placement is expanded
        json& comps = ov["components"];
        if (comps.is_null()) comps = json::object();
        if (!comps.is_object()) continue;
        json& target = comps[key];
        if (target.is_null()) target = json::object();
        if (!target.is_object()) continue;
        // The outer placement wins over the nested placement's own override of the same field; its
        // other fields stay.
        for (auto f = it->begin(); f != it->end(); ++f) target[f.key()] = f.value();
        continue;
      }
      json* component = FindComponent(node, key, at, *it);
      if (!component) continue;
      json& fields = (*component)["fields"];
      if (fields.is_null()) fields = json::object();
      if (!fields.is_object()) continue;  // reported when the tree is read
      for (auto f = it->begin(); f != it->end(); ++f) fields[f.key()] = f.value();
    }
  }

  // Properties and components of one object of the tree.
  void ApplyObject(json& node, const json& overrides, const std::string& field) {
    if (!overrides.is_object()) {
      Report(overrides, field, "expected an object, found " + JsonKindName(overrides));
      return;
    }
    for (auto it = overrides.begin(); it != overrides.end(); ++it) {
      if (IsProperty(it.key())) {
        SetProperty(node, it.key(), it.value());
      } else if (it.key() == "components") {
        ApplyComponents(node, it.value(), field + ".components");
      } else {
        Report(it.value(), field, "cannot override \"" + it.key() + "\" of a child (name, tag, layer, active, position, "
                      "rotation, scale or components)");
      }
    }
  }

 private:
  // An id match returns at once, even after type matches were collected, so an id equal to some
  // type name takes precedence. A type name works only when exactly one component has it: with two
  // of a type, neither is chosen and the error asks for an id.
  json* FindComponent(json& node, const std::string& key, const std::string& field, const json& at) {
    auto list = node.find("components");
    std::vector<json*> byType;
    if (list != node.end() && list->is_array()) {
      for (json& c : *list) {
        if (!c.is_object()) continue;
        if (auto id = c.find("id"); id != c.end() && id->is_string() && id->get_ref<const std::string&>() == key)
          return &c;
        if (auto type = c.find("type"); type != c.end() && type->is_string() &&
                                        type->get_ref<const std::string&>() == key)
          byType.push_back(&c);
      }
    }
    if (byType.size() == 1) return byType.front();
    if (byType.empty()) {
      Report(at, field, "the template's object has no component \"" + key + "\" (a type or a component id)");
    } else {
      Report(at, field, "the template's object has " + std::to_string(byType.size()) + " " + key +
                        " components; name one by its id");
    }
    return nullptr;
  }

  const PlacementReport& report_;
};

}  // namespace

// Stores pointers to the document's own values, so the document must stay alive and unmodified for
// as long as the library is used. Entries that are not objects are reported and left out, so Find
// returns null for them.
void TemplateLibrary::Read(const json& templates, SceneErrorSink& sink) {
  if (!templates.is_object()) {
    sink.ReportAt("/templates", {}, "templates", "expected an object of name -> object, found " + JsonKindName(templates));
    return;
  }
  for (auto it = templates.begin(); it != templates.end(); ++it) {
    if (!it->is_object()) {
      sink.ReportAt("/templates/" + JsonPointerStep(it.key()), "template " + it.key(), {},
                    "expected an object, found " + JsonKindName(*it));
      continue;
    }
    templates_[it.key()] = &it.value();
  }
}

const json* TemplateLibrary::Find(std::string_view name) const {
  auto it = templates_.find(name);
  return it == templates_.end() ? nullptr : it->second;
}

std::vector<std::string> TemplateLibrary::Names() const {
  std::vector<std::string> names;
  for (const auto& [name, tree] : templates_) names.push_back(name);
  return names;
}

// Lists the templates this one places directly, the root included if it is itself a placement.
// Those templates are not followed, a name placed twice appears twice, and the explicit stack
// means the order is not document order.
std::vector<std::string> TemplateLibrary::Placed(std::string_view name) const {
  std::vector<std::string> placed;
  const json* root = Find(name);
  if (!root) return placed;
  std::vector<const json*> open = {root};
  while (!open.empty()) {
    const json& node = *open.back();
    open.pop_back();
    if (auto it = node.find("template"); it != node.end() && it->is_string()) placed.push_back(it->get<std::string>());
    if (auto children = node.find("children"); children != node.end() && children->is_array()) {
      for (const json& child : *children) {
        if (child.is_object()) open.push_back(&child);
      }
    }
  }
  return placed;
}

json TemplateLibrary::Expand(std::string_view name, const json& site, const PlacementReport& report) const {
  const json* source = Find(name);
  // An unknown name gives an empty object and no report, so a caller that wants an error has to
  // check Find itself.
  if (!source) return json::object();
  json tree = *source;
  // The root falls back to the template's key as its name. A root that places another template
  // already has a name through NodeName and is left alone.
  if (NodeName(tree).empty()) tree["name"] = std::string(name);
  Expansion expansion(report);

  const json* overrides = nullptr;
  if (auto it = site.find("overrides"); it != site.end()) {
    if (it->is_object()) {
      overrides = &*it;
    } else {
      expansion.Report(*it, "overrides", "expected an object, found " + JsonKindName(*it));
    }
  }
  for (std::string_view p : kProperties) {
    auto it = site.find(p);
    if (it == site.end()) continue;
    // When a property is given in both places the direct one is skipped, and the value from
    // overrides is applied below.
    if (overrides && overrides->contains(p)) {
      expansion.Report(*it, std::string(p), "given both on the object and in its overrides");
      continue;
    }
    SetProperty(tree, std::string(p), *it);
  }
  if (overrides) {
    for (auto it = overrides->begin(); it != overrides->end(); ++it) {
      const std::string& key = it.key();
      if (IsProperty(key)) {
        SetProperty(tree, key, it.value());
      } else if (key == "components") {
        expansion.ApplyComponents(tree, it.value(), "overrides.components");
      } else if (key == "children") {
        if (!it->is_object()) {
          expansion.Report(*it, "overrides.children", "expected an object of path -> overrides, found " +
                                                     JsonKindName(*it));
          continue;
        }
        for (auto child = it->begin(); child != it->end(); ++child) {
          const std::string field = "overrides.children." + child.key();
          json* node = FindById(tree, child.key());
          // The id is tried first, so a key that is both one object's id and another's name picks
          // the object with the id.
          if (!node) node = FindByPath(tree, child.key());
          if (!node) {
            expansion.Report(child.value(), field, "the template has no object \"" + child.key() + "\" (a path of names or an id)");
            continue;
          }
          expansion.ApplyObject(*node, child.value(), field);
        }
      } else {
        expansion.Report(it.value(), "overrides", "unknown key \"" + key + "\"");
      }
    }
  }
  for (const char* added : {"components", "children"}) {
    auto it = site.find(added);
    if (it == site.end()) continue;
    if (!it->is_array()) {
      expansion.Report(*it, added, "expected a list, found " + JsonKindName(*it));
      continue;
    }
    // Site entries are appended, never replacing the template's: two template components plus one
    // on the site give three. A template without the list gets a new one.
    json& list = tree[added];
    if (list.is_null()) list = json::array();
    if (!list.is_array()) continue;  // reported when the tree is read
    for (const json& entry : *it) list.push_back(entry);
  }
  return tree;
}

}  // namespace engine
