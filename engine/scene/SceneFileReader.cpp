/*
 * Turns a parsed scene file into a SceneDescription, reporting mistakes to the sink and carrying
 * on with the rest. Reader::Read takes layers and templates first, then objects with their
 * components, and component fields last, since a field may refer to an object further down. A
 * placement is expanded into a tree stored in the description, then read like a plain object in an
 * id scope of its own. Descriptions point into the document and those trees, so neither may change
 * afterwards. Templates that nothing places are read at the end, marked as there only to be
 * checked.
 */
#include "engine/scene/SceneFileReader.h"

#include <exception>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

#include "engine/asset/AssetDatabase.h"
#include "engine/asset/JsonFile.h"
#include "engine/object/LayerTable.h"
#include "engine/reflect/FieldCodec.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/TemplateLibrary.h"

namespace engine {
namespace {

using nlohmann::json;

// The keys allowed at each level. A key outside its list is reported instead of skipped, so a
// misspelt "postion" does not quietly leave the object at the origin.
constexpr std::string_view kFileKeys[] = {"layers", "templates", "objects"};
constexpr std::string_view kObjectKeys[] = {"id",       "name",  "tag",        "layer",   "active",
                                            "position", "rotation", "scale", "components", "children"};
// Tested against the placement as written, before it is expanded; the tree that comes out is
// tested against kObjectKeys in AddPlain.
constexpr std::string_view kPlacementKeys[] = {"id",    "template", "overrides", "name",       "tag",     "layer",
                                               "active", "position", "rotation", "scale", "components", "children"};
constexpr std::string_view kComponentKeys[] = {"type", "id", "enabled", "fields"};

// The deepest objects may nest: each level of children is a level of recursion here and in the
// engine's object tree, and this bound keeps it within any thread's stack, sanitizers included.
constexpr int kMaxObjectDepth = 128;

// The most values the template trees of one file may expand to, all placements together. Each
// placement copies its template's tree, so a few lines can ask for a tree per link of a long chain
// or twice as many trees at every level; a level with hundreds of placed enemies stays far below.
constexpr size_t kMaxExpandedValues = 1'000'000;

// Counts containers as well as what they hold: {"a": [1, 2]} is the object, the list and two
// numbers, 4 in all. It keeps its own stack of open values, so a deeply nested tree costs no
// recursion.
size_t CountValues(const json& tree) {
  size_t count = 0;
  std::vector<const json*> open = {&tree};
  while (!open.empty()) {
    const json& v = *open.back();
    open.pop_back();
    ++count;
    if (v.is_structured()) {
      for (const json& item : v) open.push_back(&item);
    }
  }
  return count;
}

// A path of hundreds of names, shortened for a message: "Arena/Tower/.../Roof".
std::string ShortPath(const std::string& path) {
  // In "Arena/Tower/Yard/Roof" the slashes are at 5, 11 and 16, which gives
  // "Arena/Tower/.../Roof". In "A/B/C" the second slash is also the last, so there is nothing to
  // cut and the path stays whole.
  const size_t first = path.find('/');
  const size_t second = first == std::string::npos ? first : path.find('/', first + 1);
  const size_t last = path.rfind('/');
  if (second == std::string::npos || last <= second) return path;
  return path.substr(0, second) + "/..." + path.substr(last);
}

template <size_t N>
bool OneOf(std::string_view key, const std::string_view (&keys)[N]) {
  for (std::string_view k : keys) {
    if (k == key) return true;
  }
  return false;
}

// Node values (transforms) are read with the field codecs; they hold no references.
class NoReferences final : public LoadContext {
 public:
  void ResolveReference(const json&, const ReferenceWanted&, std::function<void(HandleTarget*)>) override {
    throw LoadError("a reference is not allowed here");
  }
  void ResolveLater(const json&, std::function<HandleTarget*(SceneObject&)>, std::string,
                    std::function<void(HandleTarget*)>) override {
    throw LoadError("a reference is not allowed here");
  }
  DataAsset* ResolveAsset(const json&, std::type_index) override { throw LoadError("an asset is not allowed here"); }
};

// Reads one document in two phases: AddObject and its helpers append objects with their
// components, and ReadPendingFields fills the component fields later. Objects are named by their
// index in out_.objects throughout, and depths_ runs parallel to that list, so the two must grow
// together.
class Reader {
 public:
  Reader(SceneDescription& out, AssetDatabase& assets, SceneErrorSink& sink)
      : out_(out), assets_(assets), sink_(sink) {}

  void Read();

 private:
  // Ids are looked up from a scope outward through parent. Scope 0 is the file itself and has the
  // parent -1; a placement opens a new one, so two placements of one template can use the same ids
  // inside without a clash.
  struct Scope {
    int parent = -1;
    std::map<std::string, int, std::less<>> objects;                             // id -> object
    // A component id has to be unique on its object only, so every holder in the scope is kept,
    // and Resolve decides whether the id alone is enough.
    std::map<std::string, std::vector<std::pair<int, int>>, std::less<>> components;  // id -> (object, component)
  };
  struct Target {
    // component stays -1 when the reference names the object as a whole.
    int object = -1;
    int component = -1;
  };
  class FieldContext;

  // Gives "Yard/Goblin (template Goblin, placement "g1")" for an object that came from a template.
  // A path that starts with "@" names its template already and is left alone.
  std::string Label(const SceneObjectDesc& o) const {
    if (o.fromTemplate.empty() || o.path.starts_with('@')) return o.path;
    return o.path + " (template " + o.fromTemplate + (o.placement.empty() ? "" : ", placement \"" + o.placement + "\"") +
           ")";
  }
  void Report(int object, std::string field, std::string message) {
    sink_.Report(Label(out_.objects[static_cast<size_t>(object)]), std::move(field), std::move(message));
  }
  // An error about `at`, placed at its line and column when it is a value of the document (not of a
  // template tree as expanded).
  void Put(const json* at, std::string object, std::string field, std::string message);
  std::optional<std::string> PointerTo(const json* value);
  // An error at a value of the document; `inside` (".hi", "[0].lo") names a value within it.
  void ReportAt(const json& value, const std::string& inside, int object, std::string field, std::string message);

  void ReadLayers(const json& layers);
  int AddObject(const json& node, int parent, int scope, const std::string& parentPath,
                const std::string& fromTemplate, const std::string& rootPath);
  int AddPlain(const json& node, int parent, int scope, const std::string& parentPath, const std::string& fromTemplate,
               const std::string& rootPath, int depth);
  void ReadComponents(int object, const json& list);
  void AddId(int scope, const json& id, int object, const std::string& label);
  int Dormant(const std::string& name);
  void ReadFields(int object, int component);
  void ReadPendingFields();
  Target Resolve(const json& reference, int scope);
  int ResolveObjectId(const std::string& id, int scope);
  int ResolveLayer(const json& v) const;

  SceneDescription& out_;
  AssetDatabase& assets_;
  SceneErrorSink& sink_;
  TemplateLibrary templates_;
  std::vector<Scope> scopes_;
  std::set<std::string, std::less<>> placing_;  // templates being placed
  std::vector<int> depths_;                     // of each object: 1 for a root
  std::string placement_;                       // the id of the placement being read, if it has one
  const json* site_ = nullptr;                  // that placement as written
  // Keyed by address, which works because the document does not change once reading has begun.
  std::unordered_map<const json*, std::string> pointers_;  // of the document's values, made at the first error
  bool tooDeep_ = false;
  size_t expanded_ = 0;  // values of the template trees expanded so far
  bool tooLarge_ = false;
  // The root object of each template kept for clones, by template name, so that several references
  // to one "@Name" share a single tree.
  std::map<std::string, int, std::less<>> dormant_;
  // Templates expanded so far, whether placed in the file, inside another template or by Dormant;
  // the last part of Read skips them.
  std::set<std::string, std::less<>> used_;
  // Set once the file's own objects and the templates they refer to are read; objects added from
  // then on are marked checkOnly.
  bool checkingUnused_ = false;
  size_t fieldsRead_ = 0;  // objects whose fields are read
};

// What the field codecs call to turn a reference into a target, seen from the scope of the object
// whose field is being read. Failures are thrown as LoadError, and ReadFields reports them at that
// field.
class Reader::FieldContext final : public LoadContext {
 public:
  FieldContext(Reader& reader, int object) : r_(reader), object_(object) {}

  // A codec that picks its target on the live object: the object is checked now, the pick when
  // the scene is created.
  void ResolveLater(const json& reference, std::function<HandleTarget*(SceneObject&)> pick, std::string what,
                    std::function<void(HandleTarget*)> set) override {
    const int scope = r_.out_.objects[static_cast<size_t>(object_)].scope;
    const Target t = r_.Resolve(reference, scope);
    const std::string path = r_.out_.objects[static_cast<size_t>(t.object)].path;
    // The closure outlives the Reader, so it holds the path as a copy of its own. A pick that
    // finds nothing throws only when the closure is run with the created object.
    r_.out_.objectReferences.push_back(
        {object_, t.object, [pick = std::move(pick), set = std::move(set), what, path](HandleTarget* target) {
           HandleTarget* picked = pick(*static_cast<SceneObject*>(target));
           if (!picked) throw LoadError(path + " has no " + what);
           set(picked);
         }});
  }

  void ResolveReference(const json& reference, const ReferenceWanted& wanted,
                        std::function<void(HandleTarget*)> set) override {
    const int scope = r_.out_.objects[static_cast<size_t>(object_)].scope;
    const Target t = r_.Resolve(reference, scope);
    SceneObjectDesc& target = r_.out_.objects[static_cast<size_t>(t.object)];
    // Without fromComponent the field wants the object or its node. Neither exists yet, so the
    // setter is stored in objectReferences; a component's instance has been made already, and the
    // branches below can set the field at once.
    if (!wanted.fromComponent) {
      if (t.component >= 0)
        throw LoadError("expected a reference to an " + std::string(wanted.what == "node" ? "object's node" : "object") +
                        ", found one to component \"" + target.components[static_cast<size_t>(t.component)].id + "\"");
      r_.out_.objectReferences.push_back({object_, t.object, std::move(set)});
      return;
    }
    // The reference names one component, so just that one is tried. Its instance is missing when
    // its type is unknown or it could not be made, and there is nothing to point at then.
    if (t.component >= 0) {
      SceneComponentDesc& c = target.components[static_cast<size_t>(t.component)];
      if (!c.instance) throw LoadError("component \"" + c.id + "\" of " + target.path + " has an unknown type");
      HandleTarget* h = wanted.fromComponent(*c.instance);
      if (!h) {
        throw LoadError("component \"" + c.id + "\" of " + target.path + " is a " + c.type->name + ", not a " +
                        wanted.what);
      }
      set(h);
      return;
    }
    // Only the object is named, so it must have exactly one fitting component. All are counted
    // instead of stopping at the first: with two that fit, the file gets an error and not
    // whichever happens to be listed earlier.
    HandleTarget* found = nullptr;
    int count = 0;
    for (SceneComponentDesc& c : target.components) {
      if (!c.instance) continue;
      if (HandleTarget* h = wanted.fromComponent(*c.instance)) {
        if (!found) found = h;
        ++count;
      }
    }
    const std::string named = reference.is_string() ? reference.get<std::string>() : target.path;
    if (count == 0) throw LoadError("\"" + named + "\" (" + target.path + ") has no " + wanted.what + " component");
    if (count > 1) {
      throw LoadError("\"" + named + "\" (" + target.path + ") has " + std::to_string(count) + " " + wanted.what +
                      " components; name one: {\"id\": \"" + named + "\", \"component\": <its id>}");
    }
    set(found);
  }

  DataAsset* ResolveAsset(const json& reference, std::type_index type) override {
    if (!reference.is_string()) ThrowWrongKind("an asset name", reference);
    const std::string name = reference.get<std::string>();
    std::string error;
    DataAsset* asset = r_.assets_.Load(name, type, error);
    if (!asset) throw LoadError("cannot load asset \"" + name + "\": " + error);
    return asset;
  }

 private:
  Reader& r_;
  int object_;
};

// Reads the whole document, in an order the later steps depend on. A part of the wrong kind is
// reported and passed over, so one run shows the mistakes of the other parts too.
void Reader::Read() {
  const json& doc = out_.document;
  if (!doc.is_object()) {
    Put(&doc, {}, {}, "expected an object {\"objects\": [...]}, found " + JsonKindName(doc));
    return;
  }
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (!OneOf(it.key(), kFileKeys)) Put(&it.value(), {}, {}, "unknown key \"" + it.key() + "\" (layers, templates, objects)");
  }
  // Layers come before objects because ResolveLayer searches out_.layers for their names, and
  // templates because AddObject expands them as soon as it meets a placement.
  if (auto it = doc.find("layers"); it != doc.end()) ReadLayers(*it);
  if (auto it = doc.find("templates"); it != doc.end()) templates_.Read(*it, sink_);
  // Scope 0, which must exist before the first AddObject: the file's own objects register their
  // ids in it, and placements hang their scopes below it.
  scopes_.push_back({});
  if (auto it = doc.find("objects"); it != doc.end()) {
    if (!it->is_array()) {
      Put(&*it, {}, "objects", "expected a list of objects, found " + JsonKindName(*it));
    } else {
      for (size_t i = 0; i < it->size(); ++i) {
        if (!(*it)[i].is_object()) {
          Put(&(*it)[i], {}, "objects[" + std::to_string(i) + "]", "expected an object, found " + JsonKindName((*it)[i]));
          continue;
        }
        AddObject((*it)[i], -1, 0, {}, {}, {});
      }
    }
  }
  // Fields wait until the whole list is in, so a reference may name an object that comes later.
  // Reading them can still add objects, through references to "@Name".
  ReadPendingFields();
  // Templates nothing places are read too, so their mistakes show before anyone uses them. Those no
  // other template places go first: each reads the ones it places, so a chain of templates is read
  // once from its top rather than again from every link.
  checkingUnused_ = true;
  std::set<std::string, std::less<>> covered;
  std::vector<std::string> open(used_.begin(), used_.end());
  // Follows what the templates in open place, and what those place in turn, adding it all to
  // covered: if A places B and B places C, starting from A gives B and C. A name enters open here
  // only when it is new to covered, so templates that place each other do not keep the loop going.
  auto cover = [&] {
    while (!open.empty()) {
      const std::string name = std::move(open.back());
      open.pop_back();
      for (std::string& placed : templates_.Placed(name)) {
        if (covered.insert(placed).second) open.push_back(std::move(placed));
      }
    }
  };
  cover();
  std::set<std::string, std::less<>> placedByTemplates;
  for (const std::string& name : templates_.Names()) {
    for (std::string& placed : templates_.Placed(name)) placedByTemplates.insert(std::move(placed));
  }
  // If A places B, B places C and D stands alone, the first pass takes A and D, the second B and
  // C, which by then have been read through A. The second pass is still needed for templates that
  // place each other in a ring, as none of those is in the first.
  std::vector<std::string> order;
  for (bool placed : {false, true}) {
    for (const std::string& name : templates_.Names()) {
      if (placedByTemplates.count(name) == (placed ? 1u : 0u)) order.push_back(name);
    }
  }
  for (const std::string& name : order) {
    if (used_.count(name) || covered.count(name)) continue;
    // A template that cannot be read is reported under its "@" name, and the loop goes on to the
    // next one.
    try {
      Dormant(name);
    } catch (const LoadError& e) {
      sink_.Report("@" + name, {}, e.what());
    }
    // Done for each template and not once at the end: a field may refer to another "@Name", which
    // puts that template into used_ and spares it a turn of its own.
    ReadPendingFields();
    covered.insert(name);
    open.push_back(name);
    cover();
  }
}

void Reader::ReadLayers(const json& layers) {
  if (!layers.is_object()) {
    Put(&layers, {}, "layers", "expected an object of index -> name, found " + JsonKindName(layers));
    return;
  }
  for (auto it = layers.begin(); it != layers.end(); ++it) {
    const std::string& key = it.key();
    // At most two digits reach stoi, so it can neither throw nor overflow. "08" gives 8, while
    // "123" and "x" give -1 and fall under the range error below.
    const bool digits = !key.empty() && key.size() <= 2 && key.find_first_not_of("0123456789") == std::string::npos;
    const int index = digits ? std::stoi(key) : -1;
    if (index < 0 || index >= LayerTable::kCount) {
      Put(&it.value(), {}, "layers." + key, "a layer index is 0 to " + std::to_string(LayerTable::kCount - 1));
      continue;
    }
    if (!it->is_string() || it->get_ref<const std::string&>().empty()) {
      Put(&it.value(), {}, "layers." + key, "expected a layer name, found " + JsonKindName(*it));
      continue;
    }
    // One name per layer and one layer per name: "08" beside "8", or a name given twice, would leave
    // one of them silently unused.
    const std::string& name = it->get_ref<const std::string&>();
    bool twice = false;
    for (const auto& [otherIndex, otherName] : out_.layers) {
      if (otherIndex == index) {
        Put(&it.value(), {}, "layers." + key, "layer " + std::to_string(index) + " is named twice");
      } else if (otherName == name) {
        Put(&it.value(), {}, "layers." + key,
            "the layer name \"" + name + "\" is used twice (also by layer " + std::to_string(otherIndex) + ")");
      } else {
        continue;
      }
      twice = true;
      break;
    }
    if (!twice) out_.layers.emplace_back(index, name);
  }
}

int Reader::ResolveLayer(const json& v) const {
  // A number written as 2.0 is a float to the parser, not an integer, so it goes on to
  // ThrowWrongKind at the end.
  if (v.is_number_integer()) {
    const long long n = v.get<long long>();
    if (n < 0 || n >= LayerTable::kCount) throw LoadError("a layer index is 0 to " + std::to_string(LayerTable::kCount - 1));
    return static_cast<int>(n);
  }
  if (v.is_string()) {
    const std::string& name = v.get_ref<const std::string&>();
    // The names the file itself gives are tried before those of LayerTable, so an object can use a
    // name from this file's "layers", and the file's meaning wins when both know the name.
    for (const auto& [index, n] : out_.layers) {
      if (n == name) return index;
    }
    const int index = LayerTable::NameToLayer(name);
    if (index < 0) throw LoadError("no layer is named \"" + name + "\"");
    return index;
  }
  ThrowWrongKind("a layer index or name", v);
}

// Enters an object's id in a scope. The value must be a string, which callers test first. When the
// id is taken, the first holder keeps it: the second is reported, and references go on resolving
// to the first.
void Reader::AddId(int scope, const json& idValue, int object, const std::string& label) {
  const std::string& id = idValue.get_ref<const std::string&>();
  auto& ids = scopes_[static_cast<size_t>(scope)].objects;
  auto [it, added] = ids.emplace(id, object);
  if (!added) {
    Put(&idValue, label, "id", "the id \"" + id + "\" is used twice (also by " +
                                  out_.objects[static_cast<size_t>(it->second)].path + ")");
  }
}

// Adds the object that node stands for, along with everything below it, and returns its index, or
// -1 when it is refused. A placement is first expanded until a plain node is left, and AddPlain
// reads that one, coming back here for each child. A rootPath that is not empty replaces the
// object's path, as "@Name" does for a template kept for clones.
int Reader::AddObject(const json& node, int parent, int scope, const std::string& parentPath,
                      const std::string& fromTemplate, const std::string& rootPath) {
  // A root has depth 1, so an object at depth 128 is accepted and its child at 129 refused. A
  // refused object therefore has a parent, which the message below relies on.
  const int depth = parent < 0 ? 1 : depths_[static_cast<size_t>(parent)] + 1;
  if (depth > kMaxObjectDepth) {
    // Reported once: every deeper branch has the same fault.
    if (!tooDeep_) {
      tooDeep_ = true;
      const SceneObjectDesc& p = out_.objects[static_cast<size_t>(parent)];
      Put(&node, ShortPath(p.path) + (p.fromTemplate.empty() ? "" : " (template " + p.fromTemplate + ")"),
          "children", "objects nest more than " + std::to_string(kMaxObjectDepth) + " levels deep");
    }
    return -1;
  }
  // A template whose root places another template makes one object however long the chain is:
  // the chain is followed in a loop, each link's tree expanded from the one before.
  struct Link {
    // The first link is the placement passed in; each later one is the tree expanded from the link
    // before it, when the root of that tree places a template itself.
    const json* site;
    int scope;
    std::string label;
    std::string name;
  };
  std::vector<Link> links;
  const json* site = &node;
  int siteScope = scope;
  std::string from = fromTemplate;
  bool refused = false;
  // If template A's root places B, the first round expands A and finds "template" again in the
  // result, the second expands B, and the loop ends at a tree without that key. The variables
  // site, siteScope and from move on together, so after the loop they describe the innermost
  // template.
  for (auto placed = site->find("template"); placed != site->end(); placed = site->find("template")) {
    if (tooLarge_) {
      refused = true;
      break;
    }
    // The object's real name is known only after expansion, so errors until then use the
    // placement's own "name", else the template's name, and "?" when neither is a string.
    std::string siteName = "?";
    if (auto n = site->find("name"); n != site->end() && n->is_string()) {
      siteName = n->get<std::string>();
    } else if (placed->is_string()) {
      siteName = placed->get<std::string>();
    }
    const std::string label = !rootPath.empty() ? rootPath : parentPath.empty() ? siteName : parentPath + "/" + siteName;
    if (!placed->is_string()) {
      Put(&*placed, label, "template", "expected a template name, found " + JsonKindName(*placed));
      refused = true;
      break;
    }
    const std::string name = placed->get<std::string>();
    if (!templates_.Contains(name)) {
      Put(&*placed, label, "template", "no template is named \"" + name + "\"");
      refused = true;
      break;
    }
    // placing_ holds the templates whose trees are being read around this node, earlier links
    // included. Meeting one of them again would expand without end.
    if (placing_.count(name)) {
      Put(&*placed, label, "template", "template \"" + name + "\" places itself");
      refused = true;
      break;
    }
    for (auto it = site->begin(); it != site->end(); ++it) {
      if (!OneOf(it.key(), kPlacementKeys)) Put(&it.value(), label, it.key(), "unknown key");
    }
    used_.insert(name);
    placing_.insert(name);
    links.push_back({site, siteScope, label, name});
    std::string where = label;
    if (auto id = site->find("id"); id != site->end() && id->is_string()) where += " (placement \"" + id->get<std::string>() + "\")";
    const PlacementReport report = [&](const json* at, const std::string& field, const std::string& message) {
      Put(at, where, field, message);
    };
    // Kept with the description: the components' fields point into it.
    site = &out_.placements.emplace_back(templates_.Expand(name, *site, report));
    // A total for the whole file, with every link of a chain counted: trees of 500 values placed
    // 2,000 times come to exactly 1,000,000 and still pass, and the next one is refused.
    expanded_ += CountValues(*site);
    if (expanded_ > kMaxExpandedValues) {
      // Reported once; every placement after it is refused without a word.
      if (!tooLarge_) {
        tooLarge_ = true;
        Put(links.back().site, ShortPath(label), "template",
            "the templates of this file expand to more than " + std::to_string(kMaxExpandedValues) +
                " values (each placement copies its template's tree)");
      }
      refused = true;
      break;
    }
    // The tree's scope has the scope of its placement as parent, so objects inside can refer
    // outward while their own ids stay hidden from the outside.
    scopes_.push_back({siteScope});
    siteScope = static_cast<int>(scopes_.size()) - 1;
    from = name;
  }
  // Objects of a placement name it in their errors: the outermost placement with an id.
  const std::string outerPlacement = placement_;
  const json* outerSite = site_;
  for (const Link& link : links) {
    // When no link has an id, placement_ keeps the value it had, so objects inside an enclosing
    // placement are still labelled with that one.
    if (auto id = link.site->find("id"); id != link.site->end() && id->is_string()) {
      placement_ = id->get<std::string>();
      break;
    }
  }
  if (!links.empty()) site_ = links.front().site;
  const int index = refused ? -1 : AddPlain(*site, parent, siteScope, parentPath, from, rootPath, depth);
  // Restored before the early return, for refused placements too. A name left in placing_ would
  // make the next placement of the same template look as if it placed itself.
  placement_ = outerPlacement;
  site_ = outerSite;
  for (const Link& link : links) placing_.erase(link.name);
  if (index < 0) return index;
  // Each placement's id names the object in the scope around it, the innermost first.
  for (auto link = links.rbegin(); link != links.rend(); ++link) {
    // link->scope is the scope the placement stands in, not the one its tree opened; that is how
    // objects beside the placement can refer to it by id.
    if (auto id = link->site->find("id"); id != link->site->end()) {
      if (id->is_string()) {
        AddId(link->scope, *id, index, link->label);
      } else {
        Put(&*id, link->label, "id", "expected a string, found " + JsonKindName(*id));
      }
    }
  }
  return index;
}

// Appends the object for a node that places no template, then reads its values, components and
// children. The object is pushed before any of these are read, so errors, components and children
// have an index to refer to and parents come before their children.
int Reader::AddPlain(const json& node, int parent, int scope, const std::string& parentPath,
                     const std::string& fromTemplate, const std::string& rootPath, int depth) {
  SceneObjectDesc d;
  d.parent = parent;
  d.scope = scope;
  d.fromTemplate = fromTemplate;
  d.checkOnly = checkingUnused_;
  d.node = &node;
  if (!fromTemplate.empty()) {
    d.placement = placement_;
    d.site = site_;
  }
  // Name and path are settled ahead of the other values because error labels use them. An object
  // without a name takes its id, and one with neither is called "Object". A value of the wrong
  // kind is passed over here and reported in the loop below.
  std::string id;
  if (auto it = node.find("id"); it != node.end()) {
    if (it->is_string()) id = it->get<std::string>();
  }
  d.id = id;
  d.name = id.empty() ? "Object" : id;
  if (auto it = node.find("name"); it != node.end() && it->is_string()) d.name = it->get<std::string>();
  d.path = !rootPath.empty() ? rootPath : parentPath.empty() ? d.name : parentPath + "/" + d.name;
  out_.objects.push_back(std::move(d));
  depths_.push_back(depth);
  const int index = static_cast<int>(out_.objects.size()) - 1;
  // This reference is used until the children are added, and they are appended to the same list.
  // That is sound because the list is a deque, whose push_back leaves existing elements in place;
  // with a vector it would dangle.
  SceneObjectDesc& o = out_.objects.back();
  const std::string label = Label(o);

  NoReferences none;
  for (auto it = node.begin(); it != node.end(); ++it) {
    const std::string& key = it.key();
    const json& v = it.value();
    // Each key has a try of its own, so one bad value does not hide the next. e.Field() names the
    // part within the value and is appended to the key, so ".x" under "position" is reported as
    // "position.x".
    try {
      if (key == "id") {
        if (!v.is_string()) ThrowWrongKind("a string", v);
      } else if (key == "name") {
        FieldCodec<std::string>::Read(o.name, v, none);
      } else if (key == "tag") {
        FieldCodec<std::string>::Read(o.tag, v, none);
      } else if (key == "layer") {
        o.layer = ResolveLayer(v);
      } else if (key == "active") {
        FieldCodec<bool>::Read(o.active, v, none);
      } else if (key == "position") {
        FieldCodec<Vec3>::Read(o.position, v, none);
      } else if (key == "rotation") {
        FieldCodec<Quat>::Read(o.rotation, v, none);
      } else if (key == "scale") {
        FieldCodec<Vec3>::Read(o.scale, v, none);
      } else if (key == "components" || key == "children") {
        if (!v.is_array()) ThrowWrongKind("a list", v);
      } else if (key == "overrides") {
        throw LoadError("overrides need a \"template\"");
      } else if (!OneOf(key, kObjectKeys)) {
        throw LoadError("unknown key");
      }
    } catch (const LoadError& e) {
      ReportAt(v, e.Field(), index, key + e.Field(), e.Message());
    }
  }
  // A non-empty id was read from this very member as a string, so find cannot fail here. An empty
  // id names nothing and is not entered.
  if (!id.empty()) AddId(scope, *node.find("id"), index, label);
  if (auto it = node.find("components"); it != node.end() && it->is_array()) ReadComponents(index, *it);
  if (auto it = node.find("children"); it != node.end() && it->is_array()) {
    const std::string path = o.path;
    for (size_t i = 0; i < it->size(); ++i) {
      const json& child = (*it)[i];
      if (!child.is_object()) {
        Put(&child, label, "children[" + std::to_string(i) + "]", "expected an object, found " + JsonKindName(child));
        continue;
      }
      // Children share the scope and template of their parent and build their path from its path.
      // The result is not needed: a refused child does not stop its siblings.
      AddObject(child, index, scope, path, fromTemplate, {});
    }
  }
  return index;
}

// Adds the components of one object and makes their instances, leaving the field values for
// ReadFields. An entry with an unknown type is still added, without an instance, so a reference to
// its id can say that the type is the trouble and not the id.
void Reader::ReadComponents(int object, const json& list) {
  SceneObjectDesc& o = out_.objects[static_cast<size_t>(object)];
  const std::string label = Label(o);
  o.components.reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    const json& entry = list[i];
    const std::string at = "components[" + std::to_string(i) + "]";
    if (!entry.is_object()) {
      Put(&entry, label, at, "expected an object {\"type\": ..., \"fields\": {...}}, found " + JsonKindName(entry));
      continue;
    }
    for (auto it = entry.begin(); it != entry.end(); ++it) {
      if (!OneOf(it.key(), kComponentKeys)) {
        Put(&it.value(), label, at, "unknown key \"" + it.key() + "\" (type, id, enabled, fields)");
      }
    }
    SceneComponentDesc c;
    auto type = entry.find("type");
    if (type == entry.end() || !type->is_string()) {
      Put(type == entry.end() ? &entry : &*type, label, at, "needs \"type\", the name of a component type");
    } else {
      const std::string& name = type->get_ref<const std::string&>();
      const TypeInfo* info = TypeRegistry::Instance().Find(name);
      // A registered name is not enough: it must belong to a component type that has a maker,
      // since makeComponent is called further down.
      if (!info || info->kind != TypeKind::Component || !info->makeComponent) {
        Put(&*type, label, at, "unknown component type \"" + name + "\"" + DidYouMeanType(name, TypeKind::Component));
      } else {
        c.type = info;
      }
    }
    if (auto id = entry.find("id"); id != entry.end()) {
      if (!id->is_string()) {
        Put(&*id, label, at + ".id", "expected a string, found " + JsonKindName(*id));
      } else {
        c.id = id->get<std::string>();
        for (const SceneComponentDesc& other : o.components) {
          if (other.id == c.id) Put(&*id, label, at + ".id", "the component id \"" + c.id + "\" is used twice");
        }
      }
    }
    if (auto enabled = entry.find("enabled"); enabled != entry.end()) {
      if (!enabled->is_boolean()) {
        Put(&*enabled, label, at + ".enabled", "expected a bool, found " + JsonKindName(*enabled));
      } else {
        c.enabled = enabled->get<bool>();
      }
    }
    if (auto fields = entry.find("fields"); fields != entry.end()) {
      if (!fields->is_object()) {
        Put(&*fields, label, at + ".fields", "expected an object of field values, found " + JsonKindName(*fields));
      } else {
        c.fields = &*fields;
      }
    }
    // Made now and not with the scene, because ResolveReference points fields straight at these
    // instances. A maker that throws leaves instance null, and the later steps skip such a
    // component.
    if (c.type) {
      try {
        c.instance = c.type->makeComponent();
        if (!c.enabled) c.instance->SetEnabled(false);
      } catch (const std::exception& e) {
        Put(&entry, label, at, std::string("cannot be created: ") + e.what());
      }
    }
    if (!c.id.empty()) {
      // The slot the component is about to take, which can differ from i: in the list [5, {...}]
      // the first entry is refused, so the second, with i = 1, lands in slot 0.
      scopes_[static_cast<size_t>(o.scope)].components[c.id].emplace_back(object, static_cast<int>(o.components.size()));
    }
    o.components.push_back(std::move(c));
  }
}

// Returns the root object of a template kept for clones, reading the template at the first request
// and answering from dormant_ after that. Its fields are read later, when the entry is in place,
// so a template whose own field refers to its "@Name" finds itself instead of being read again.
// Throws LoadError when there is no such template or it is refused.
int Reader::Dormant(const std::string& name) {
  if (auto it = dormant_.find(name); it != dormant_.end()) return it->second;
  if (!templates_.Contains(name)) throw LoadError("no template is named \"" + name + "\"");
  // Kept with the description, as every placement is: its objects point back at it.
  const json& site = out_.placements.emplace_back(json{{"template", name}});
  const std::set<std::string, std::less<>> outer = std::exchange(placing_, {});
  // Placed as a root in scope 0, so an id its own tree does not have is looked up among the file's
  // objects.
  const int index = AddObject(site, -1, 0, {}, {}, "@" + name);
  placing_ = outer;
  if (index < 0) throw LoadError("template \"" + name + "\" cannot be read");
  out_.objects[static_cast<size_t>(index)].dormantTemplate = true;
  dormant_[name] = index;
  return index;
}

// Finds a value of the document by its address. The table is built at the first error, so a file
// without mistakes does not pay for it, and the root's own entry keeps it from ever being empty
// again. Values of expanded trees are not in it and give nullopt.
std::optional<std::string> Reader::PointerTo(const json* value) {
  if (pointers_.empty()) {
    // Every value's pointer, walked without recursion.
    std::vector<std::pair<const json*, std::string>> open = {{&out_.document, std::string()}};
    while (!open.empty()) {
      // Taken out before pop_back, because the pushes below may move or overwrite the stack's last
      // element.
      auto [node, pointer] = std::move(open.back());
      open.pop_back();
      if (node->is_object()) {
        for (auto it = node->begin(); it != node->end(); ++it) open.emplace_back(&it.value(), pointer + "/" + JsonPointerStep(it.key()));
      } else if (node->is_array()) {
        for (size_t i = 0; i < node->size(); ++i) open.emplace_back(&(*node)[i], pointer + "/" + std::to_string(i));
      }
      pointers_.emplace(node, std::move(pointer));
    }
  }
  auto it = pointers_.find(value);
  if (it == pointers_.end()) return std::nullopt;
  return it->second;
}

void Reader::Put(const json* at, std::string object, std::string field, std::string message) {
  std::optional<std::string> pointer = at ? PointerTo(at) : std::nullopt;
  if (pointer) {
    sink_.ReportAt(*pointer, std::move(object), std::move(field), std::move(message));
  } else {
    sink_.Report(std::move(object), std::move(field), std::move(message));
  }
}

void Reader::ReportAt(const json& value, const std::string& inside, int object, std::string field,
                      std::string message) {
  std::optional<std::string> pointer = PointerTo(&value);
  // A value of a template tree as expanded: the placement that put it there.
  if (!pointer) {
    const SceneObjectDesc& o = out_.objects[static_cast<size_t>(object)];
    return Put(o.site, Label(o), std::move(field), std::move(message));
  }
  // Go as deep into the value as the positions know: the member or item that was wrong.
  std::string deepest = *pointer;
  // For a value at "/objects/0/components/1/fields/size" and inside "[0].lo", the first step is
  // "0]", cut to "0", and the second "lo", so at grows to ".../size/0" and then ".../size/0/lo".
  std::string at = *pointer;
  for (size_t i = 0; i < inside.size();) {
    size_t end = inside.find_first_of(".[", i + 1);
    if (end == std::string::npos) end = inside.size();
    std::string step = inside.substr(i + 1, end - i - 1);
    if (inside[i] == '[') {
      if (!step.empty() && step.back() == ']') step.pop_back();
    } else if (inside[i] != '.') {
      break;
    }
    at += "/" + step;
    // Kept only when the text has a value there, so an error about a missing member is placed at
    // the nearest value around it.
    if (sink_.Positions().At(at)) deepest = at;
    i = end;
  }
  sink_.ReportAt(deepest, Label(out_.objects[static_cast<size_t>(object)]), std::move(field), std::move(message));
}

void Reader::ReadPendingFields() {
  // Reading may add objects (templates kept for clones); they are read in turn.
  for (; fieldsRead_ < out_.objects.size(); ++fieldsRead_) {
    // fieldsRead_ is kept between calls, so each call takes up where the last one stopped and no
    // object is read twice.
    const int object = static_cast<int>(fieldsRead_);
    const size_t count = out_.objects[fieldsRead_].components.size();
    for (size_t c = 0; c < count; ++c) ReadFields(object, static_cast<int>(c));
  }
}

// Reads the fields of one component into its instance, each in its own try, so one run lists all
// the bad ones. Without an instance or a "fields" object there is nothing to do.
void Reader::ReadFields(int object, int component) {
  // Stays valid while a field is read, even if that adds a template's objects: the deque does not
  // move its elements, and this object's component list is complete.
  SceneComponentDesc& c = out_.objects[static_cast<size_t>(object)].components[static_cast<size_t>(component)];
  if (!c.instance || !c.fields) return;
  FieldContext ctx(*this, object);
  for (auto it = c.fields->begin(); it != c.fields->end(); ++it) {
    auto field = [&] { return c.type->name + "." + it.key(); };
    const FieldDesc* desc = c.type->FindField(it.key());
    if (!desc) {
      ReportAt(it.value(), "", object, field(), "unknown field" + DidYouMeanField(*c.type, it.key()));
      continue;
    }
    try {
      desc->read(c.instance.get(), it.value(), ctx);
    } catch (const LoadError& e) {
      ReportAt(it.value(), e.Field(), object, field() + e.Field(), e.Message());
    } catch (const std::exception& e) {
      // Another kind of exception does not say which part of the value was wrong, so it is
      // reported by field name alone, without a line.
      Report(object, field(), e.what());
    }
  }
}

// Returns -1 for an unknown id, but throws for an "@" name that cannot be kept. The search goes
// from the inner scope outward, so inside a placement an id of its own tree hides the same id in
// the file.
int Reader::ResolveObjectId(const std::string& id, int scope) {
  if (id.starts_with('@')) return Dormant(id.substr(1));
  for (int s = scope; s >= 0; s = scopes_[static_cast<size_t>(s)].parent) {
    const auto& ids = scopes_[static_cast<size_t>(s)].objects;
    if (auto it = ids.find(id); it != ids.end()) return it->second;
  }
  return -1;
}

// Turns a written reference into an object and, if one is named, a component. A plain string is
// tried as an object id in all enclosing scopes before it is tried as a component id, so an object
// further out wins over a component close by.
Reader::Target Reader::Resolve(const json& reference, int scope) {
  if (reference.is_string()) {
    const std::string& id = reference.get_ref<const std::string&>();
    if (const int object = ResolveObjectId(id, scope); object >= 0) return {object, -1};
    // A component id alone, when no object has it.
    for (int s = scope; s >= 0; s = scopes_[static_cast<size_t>(s)].parent) {
      const auto& ids = scopes_[static_cast<size_t>(s)].components;
      auto it = ids.find(id);
      if (it == ids.end()) continue;
      // The innermost scope that has the id decides, so holders in outer scopes do not make it
      // ambiguous; several in this one scope do.
      if (it->second.size() > 1) {
        throw LoadError("the component id \"" + id + "\" is used on " + std::to_string(it->second.size()) +
                        " objects; name the object too: {\"id\": <object id>, \"component\": \"" + id + "\"}");
      }
      return {it->second.front().first, it->second.front().second};
    }
    throw LoadError("no object has the id \"" + id + "\"");
  }
  if (reference.is_object()) {
    // Other members are refused because a misspelt "component" would otherwise be passed over and
    // the reference taken to mean the whole object.
    for (auto it = reference.begin(); it != reference.end(); ++it) {
      if (it.key() != "id" && it.key() != "component")
        throw LoadError("a reference has no member \"" + it.key() + "\" (id, component)");
    }
    auto id = reference.find("id");
    if (id == reference.end() || !id->is_string()) throw LoadError("a reference needs \"id\", an object's id");
    const std::string& objectId = id->get_ref<const std::string&>();
    const int object = ResolveObjectId(objectId, scope);
    if (object < 0) throw LoadError("no object has the id \"" + objectId + "\"");
    auto component = reference.find("component");
    if (component == reference.end()) return {object, -1};
    if (!component->is_string()) throw LoadError("\"component\" names a component by its id");
    const std::string& componentId = component->get_ref<const std::string&>();
    const auto& list = out_.objects[static_cast<size_t>(object)].components;
    for (size_t i = 0; i < list.size(); ++i) {
      if (list[i].id == componentId) return {object, static_cast<int>(i)};
    }
    throw LoadError("\"" + objectId + "\" has no component with the id \"" + componentId + "\"");
  }
  ThrowWrongKind("a reference (an object id, \"@Template\" or {\"id\": ..., \"component\": ...})", reference);
}

}  // namespace

// Returns a description even when errors were reported, so callers must look at the sink before
// using it. The document is moved in before the Reader starts because the objects point into it;
// as the description lives on the heap, handing over the unique_ptr leaves those addresses as they
// are. Positions must already be in the sink for errors to get a line.
std::unique_ptr<SceneDescription> ReadSceneDocument(json document, AssetDatabase& assets, SceneErrorSink& sink) {
  auto description = std::make_unique<SceneDescription>();
  description->file = sink.File();
  description->document = std::move(document);
  Reader(*description, assets, sink).Read();
  return description;
}

// Null only when the text does not parse; other mistakes leave a description and errors in the
// sink.
std::unique_ptr<SceneDescription> ReadSceneText(std::string_view text, AssetDatabase& assets, SceneErrorSink& sink) {
  json document;
  std::string error;
  if (!ParseJsonText(text, document, error)) {
    sink.Report({}, {}, error);
    return nullptr;
  }
  // Set before reading, as an error is given its place at the moment it is reported.
  sink.SetPositions(JsonPositions::Scan(text));
  return ReadSceneDocument(std::move(document), assets, sink);
}

// The size limit applies before anything is parsed. The text may go when this returns, since the
// parsed document holds its own copies of the strings.
std::unique_ptr<SceneDescription> ReadSceneFile(const std::string& path, AssetDatabase& assets, SceneErrorSink& sink) {
  std::string text;
  std::string error;
  if (!ReadTextFileAtMost(path, kMaxSceneFileBytes, "a scene file", text, error)) {
    sink.Report({}, {}, error);
    return nullptr;
  }
  return ReadSceneText(text, assets, sink);
}

}  // namespace engine
