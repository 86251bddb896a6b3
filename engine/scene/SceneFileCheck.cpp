/*
 * Checks scene and asset files and writes what is wrong with them to a stream. CheckSceneFiles
 * feeds its paths to one Checker, which opens folders, decides from the parsed content whether a
 * file is an asset or a scene, and sends an asset to its AssetDatabase or a scene through
 * ReadSceneDocument and RunSceneChecks. Added checks live in one list for the whole program; the
 * errors they report get their line and column afterwards, in PlaceCheckErrors.
 */
#include "engine/scene/SceneFileCheck.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "engine/asset/AssetDatabase.h"
#include "engine/asset/JsonFile.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneFileReader.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Ids start at 1 and next only goes up, so removing a check does not hand its id to a later one.
struct CheckRegistry {
  std::vector<std::pair<int, SceneCheck>> checks;
  int next = 1;
};

// Built at the first call, so a check added while other globals are still being set up finds the
// list ready.
CheckRegistry& Registry() {
  static CheckRegistry registry;
  return registry;
}

// Walks up from the file's folder: "/game/assets/scenes/a.json" gives "/game/assets", and
// "/game/scenes/b.json", with no assets folder above it, gives "/game". The root test ends the
// walk, since a root is its own parent.
fs::path AssetsFolderOf(const fs::path& file) {
  const fs::path folder = file.parent_path();
  for (fs::path p = folder; !p.empty(); p = p.parent_path()) {
    if (p.filename() == "assets") return p;
    if (p == p.root_path()) break;
  }
  if (folder.filename() == "scenes") return folder.parent_path();
  return folder;
}

class Checker {
 public:
  explicit Checker(std::ostream& out) : out_(out) {}

  void CheckPath(const std::string& given) {
    std::error_code ec;
    const fs::path path = fs::absolute(given, ec).lexically_normal();
    if (fs::is_directory(path, ec)) {
      std::vector<fs::path> files;
      for (fs::recursive_directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path());
      }
      // A folder is walked in no specified order; sorting keeps the output the same from run to
      // run.
      std::sort(files.begin(), files.end());
      for (const fs::path& f : files) CheckFile(f);
      return;
    }
    // Counted as an error but not as a file, so a missing path alone ends in "checked 0 files: 1
    // error".
    if (!fs::exists(path, ec)) {
      Print(SceneFileError{path.string(), {}, {}, "no such file or folder"});
      return;
    }
    CheckFile(path);
  }

  int Files() const { return files_; }
  int Errors() const { return errors_; }

 private:
  void Print(const SceneFileError& e) {
    out_ << e.Text() << '\n';
    ++errors_;
  }

  // One database for each assets folder, made at its first file and kept as long as the Checker,
  // so the returned reference stays good while a scene is read.
  AssetDatabase& AssetsFor(const fs::path& file) {
    const std::string root = AssetsFolderOf(file).string();
    auto& db = databases_[root];
    if (!db) db = std::make_unique<AssetDatabase>(root);
    return *db;
  }

  void CheckFile(const fs::path& file) {
    ++files_;
    const std::string name = file.string();
    std::string text;
    nlohmann::json doc;
    std::string error;
    // Which kind a file is shows only once it is parsed: one in a scenes folder is taken for a scene
    // before, any other may be as large as a data asset until it is known to be a scene.
    const bool inScenes = file.parent_path().filename() == "scenes";
    if (!ReadTextFileAtMost(name, inScenes ? kMaxSceneFileBytes : kMaxDataAssetFileBytes,
                            inScenes ? "a scene file" : "a data asset file", text, error)) {
      Print({name, {}, {}, error});
      return;
    }
    if (!ParseJsonText(text, doc, error)) {
      Print({name, {}, {}, error});
      return;
    }
    AssetDatabase& assets = AssetsFor(file);
    // A document with both members is read as a scene; so is one that is not an object at all,
    // which the reader then reports.
    if (doc.is_object() && doc.contains("type") && !doc.contains("objects")) {
      CheckAsset(file, assets);
      return;
    }
    // Needed for a scene outside a scenes folder, which was let in above under the data asset
    // limit.
    if (text.size() > kMaxSceneFileBytes) {
      Print({name, {}, {}, FileTooLarge(text.size(), kMaxSceneFileBytes, "a scene file")});
      return;
    }
    SceneErrorSink sink(name);
    sink.SetPositions(JsonPositions::Scan(text));
    std::unique_ptr<SceneDescription> scene = ReadSceneDocument(std::move(doc), assets, sink);
    // Runs even when reading has reported errors, so a check may meet components without an
    // instance.
    if (scene) RunSceneChecks(*scene, sink);
    for (const SceneFileError& e : sink.Errors()) Print(e);
  }

  void CheckAsset(const fs::path& file, AssetDatabase& assets) {
    fs::path relative = file.lexically_relative(assets.Root());
    relative.replace_extension();
    const std::string name = relative.generic_string();
    if (!AssetDatabase::IsAssetName(name)) {
      Print({file.string(), {}, {}, "is not inside an assets folder"});
      return;
    }
    // Errors inside the file already name it.
    for (const std::string& e : assets.Check(name)) Print({{}, {}, {}, e});
  }

  std::ostream& out_;
  std::map<std::string, std::unique_ptr<AssetDatabase>> databases_;
  int files_ = 0;
  int errors_ = 0;
};

// The value a check's error is about, for its line and column: the member or component field of the
// object it names, else the object itself; null when the object is not found.
const nlohmann::json* ValueOf(const SceneDescription& scene, const SceneFileError& e) {
  const SceneObjectDesc* o = scene.FindByPath(e.object);
  if (!o) return nullptr;
  // "Gameplay.hitDamage[0]" splits into the name "Gameplay" and the member "hitDamage";
  // "position[1]" has no dot right after its name, so it is looked up on the object's node.
  const std::string name = e.field.substr(0, e.field.find_first_of(".["));
  const size_t dot = e.field.find('.');
  if (dot != std::string::npos && dot == name.size()) {
    const std::string member = e.field.substr(dot + 1, e.field.find_first_of(".[", dot + 1) - dot - 1);
    for (const SceneComponentDesc& c : o->components) {
      if (!c.type || c.type->name != name || !c.fields) continue;
      auto it = c.fields->find(member);
      return it != c.fields->end() ? &*it : c.fields;
    }
  } else if (o->node && !name.empty()) {
    if (auto it = o->node->find(name); it != o->node->end()) return &*it;
  }
  return o->node;
}

// Checks report by object path and field; the position is found from them.
void PlaceCheckErrors(const SceneDescription& scene, SceneErrorSink& errors, size_t from) {
  for (size_t i = from; i < errors.Errors().size(); ++i) {
    const SceneFileError& e = errors.Errors()[i];
    if (e.at.line > 0) continue;
    std::optional<std::string> pointer = PointerOf(scene.document, ValueOf(scene, e));
    // An object of a template tree: the placement that put it there.
    if (const SceneObjectDesc* o = scene.FindByPath(e.object); !pointer && o && o->site)
      pointer = PointerOf(scene.document, o->site);
    if (pointer) errors.Place(i, *pointer);
  }
}

}  // namespace

int AddSceneCheck(SceneCheck check) {
  CheckRegistry& r = Registry();
  const int id = r.next++;
  r.checks.emplace_back(id, std::move(check));
  return id;
}

void RemoveSceneCheck(int id) {
  std::erase_if(Registry().checks, [id](const auto& entry) { return entry.first == id; });
}

void RunSceneChecks(const SceneDescription& scene, SceneErrorSink& errors) {
  // A copy, so a check that adds or removes checks does not upset this loop.
  const auto checks = Registry().checks;
  const size_t before = errors.Errors().size();
  for (const auto& [id, check] : checks) {
    // An exception from one check becomes an error of the file, and the other checks still run.
    try {
      check(scene, errors);
    } catch (const std::exception& e) {
      errors.Report({}, {}, std::string("a scene check failed: ") + e.what());
    }
  }
  PlaceCheckErrors(scene, errors, before);
}

int CheckSceneFiles(const std::vector<std::string>& paths, std::ostream& out) {
  Checker checker(out);
  for (const std::string& p : paths) checker.CheckPath(p);
  const int errors = checker.Errors();
  out << "checked " << checker.Files() << " file" << (checker.Files() == 1 ? "" : "s") << ": "
      << (errors == 0 ? std::string("no errors") : std::to_string(errors) + (errors == 1 ? " error" : " errors"))
      << '\n';
  return errors;
}

}  // namespace engine
