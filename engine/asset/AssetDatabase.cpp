#include "engine/asset/AssetDatabase.h"

#include <exception>
#include <filesystem>

#include "engine/asset/AssetFileErrors.h"
#include "engine/asset/JsonFile.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

// Fields of an asset may name other assets, never scene objects.
class AssetDatabase::FileContext final : public LoadContext {
 public:
  explicit FileContext(AssetDatabase& db) : db_(db) {}

  void ResolveReference(const nlohmann::json&, const ReferenceWanted& wanted,
                        std::function<void(HandleTarget*)>) override {
    throw LoadError("an asset cannot refer to a scene " + wanted.what);
  }
  void ResolveLater(const nlohmann::json&, std::function<HandleTarget*(SceneObject&)>, std::string what,
                    std::function<void(HandleTarget*)>) override {
    throw LoadError("an asset cannot refer to a scene " + what);
  }

  DataAsset* ResolveAsset(const nlohmann::json& reference, std::type_index type) override {
    if (!reference.is_string()) ThrowWrongKind("an asset name", reference);
    const std::string name = reference.get<std::string>();
    // A separate error list: the nested asset's first error becomes a LoadError, which the outer
    // LoadInto reports against the field that named it.
    std::vector<std::string> errors;
    DataAsset* asset = db_.LoadTyped(name, type, errors);
    if (!asset) throw LoadError("cannot load asset \"" + name + "\": " + (errors.empty() ? "" : errors.front()));
    return asset;
  }

 private:
  AssetDatabase& db_;
};

namespace {

struct ClassRules {
  std::map<std::type_index, AssetDatabase::FileKind> fileKinds;
  std::map<std::type_index, AssetDatabase::StandIn> standIns;
};

// A function-local static is built on first call, so the table exists even when a type registers
// its rules during static initialisation.
ClassRules& Rules() {
  static ClassRules rules;
  return rules;
}

}  // namespace

void AssetDatabase::AddFileKind(std::type_index type, FileKind kind) { Rules().fileKinds[type] = std::move(kind); }

void AssetDatabase::AddStandIn(std::type_index type, StandIn make) { Rules().standIns[type] = std::move(make); }

AssetDatabase& AssetDatabase::Instance() {
  // The handle table is made first so it is destroyed last: the assets release their handles as
  // they go at exit.
  (void)HandleTable::LiveCount();
  static AssetDatabase database;
  return database;
}

bool AssetDatabase::IsAssetName(std::string_view name) {
  if (name.empty()) return false;
  size_t start = 0;
  // `<=` lets a trailing slash be seen: for "ui/" start becomes 3, equal to the size, and the
  // empty last segment is refused. "/ui" and "a//b" fail on an empty segment too.
  while (start <= name.size()) {
    const size_t slash = name.find('/', start);
    const std::string_view segment = name.substr(start, slash == std::string_view::npos ? name.npos : slash - start);
    if (segment.empty() || segment == "." || segment == "..") return false;
    for (char c : segment) {
      const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                      c == '-' || c == '.' || c == ' ';
      if (!ok) return false;
    }
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return true;
}

std::string AssetDatabase::PathOf(std::string_view name) const {
  std::string path = root_;
  if (!path.empty() && path.back() != '/') path += '/';
  path += name;
  path += ".json";
  return path;
}

DataAsset* AssetDatabase::Find(std::string_view name) const {
  auto it = assets_.find(name);
  return it == assets_.end() ? nullptr : it->second.get();
}

DataAsset* AssetDatabase::Load(std::string_view name, std::string& error) {
  std::vector<std::string> errors;
  DataAsset* asset = LoadInto(name, errors);
  if (!asset && !errors.empty()) error = errors.front();
  return asset;
}

DataAsset* AssetDatabase::Load(std::string_view name, std::type_index wanted, std::string& error) {
  std::vector<std::string> errors;
  DataAsset* asset = LoadTyped(name, wanted, errors);
  if (!asset && !errors.empty()) error = errors.front();
  return asset;
}

DataAsset* AssetDatabase::LoadTyped(std::string_view name, std::type_index wanted, std::vector<std::string>& errors) {
  const ClassRules& rules = Rules();
  if (auto kind = rules.fileKinds.find(wanted); kind != rules.fileKinds.end()) {
    // Keyed by name and extension, so two kinds can share a name. Nothing adds a dot, so the
    // extension has to bring its own: "ui/tap" with ".png" is read from "ui/tap.png" below the
    // root.
    const std::string key = std::string(name) + kind->second.extension;
    if (auto it = files_.find(key); it != files_.end()) return it->second.get();
    if (!IsAssetName(name)) {
      errors.push_back('"' + std::string(name) + "\" is not an asset name (a path under the assets folder)");
      return nullptr;
    }
    std::string path = root_;
    if (!path.empty() && path.back() != '/') path += '/';
    path += key;
    std::string error;
    std::unique_ptr<DataAsset> asset = kind->second.read(path, error);
    if (!asset) {
      errors.push_back(error);
      return nullptr;
    }
    asset->SetAssetName(std::string(name));
    DataAsset* result = asset.get();
    files_.emplace(key, std::move(asset));
    return result;
  }
  if (DataAsset* loaded = Find(name)) return loaded;
  auto standIn = rules.standIns.find(wanted);
  std::error_code ec;
  if (standIn != rules.standIns.end() && IsAssetName(name) && !std::filesystem::exists(PathOf(name), ec)) {
    std::string error;
    std::unique_ptr<DataAsset> asset = standIn->second(*this, name, error);
    if (!asset) {
      errors.push_back("no file " + PathOf(name) + ", and " + error);
      return nullptr;
    }
    return &Add(std::string(name), std::move(asset));
  }
  return LoadInto(name, errors);
}

std::vector<std::string> AssetDatabase::Check(std::string_view name) {
  std::vector<std::string> errors;
  // A check is a real load: an asset that passes stays in the database, and a name already loaded
  // gives an empty list without its file being read.
  LoadInto(name, errors);
  return errors;
}

DataAsset& AssetDatabase::Add(std::string name, std::unique_ptr<DataAsset> asset) {
  asset->SetAssetName(name);
  DataAsset& ref = *asset;
  // Replacing an entry destroys the asset that held the name, so pointers to the old one must not
  // be used afterwards.
  assets_[std::move(name)] = std::move(asset);
  return ref;
}

void AssetDatabase::Reset() {
  // Frees everything, the retired assets included, so no pointer handed out earlier survives this.
  assets_.clear();
  files_.clear();
  asideAssets_.clear();
  asideFiles_.clear();
  retired_.clear();
  freshRead_ = false;
  loading_.clear();
}

// Moves the ownership, not the object, so pointers handed out earlier stay valid; the map is then
// cleared of its emptied entries.
void AssetDatabase::Retire(AssetMap& assets) {
  for (auto& [name, asset] : assets) retired_.push_back(std::move(asset));
  assets.clear();
}

void AssetDatabase::BeginFreshRead() {
  // A second call while one is open must do nothing, or the assets set aside would be overwritten
  // by the half-read new ones.
  if (freshRead_) return;
  freshRead_ = true;
  asideAssets_ = std::move(assets_);
  asideFiles_ = std::move(files_);
  assets_.clear();
  files_.clear();
}

void AssetDatabase::KeepFreshRead() {
  if (!freshRead_) return;
  freshRead_ = false;
  Retire(asideAssets_);
  Retire(asideFiles_);
}

void AssetDatabase::AbandonFreshRead() {
  if (!freshRead_) return;
  freshRead_ = false;
  // The new assets leave the maps before the old ones return; they are retired because something
  // may already point to them.
  Retire(assets_);
  Retire(files_);
  assets_ = std::move(asideAssets_);
  files_ = std::move(asideFiles_);
  asideAssets_.clear();
  asideFiles_.clear();
}

void AssetDatabase::LogFailure(std::string_view name, const std::string& error) {
  Log::Error("Asset '" + std::string(name) + "' cannot be loaded: " + error);
}

DataAsset* AssetDatabase::LoadInto(std::string_view name, std::vector<std::string>& errors) {
  if (DataAsset* loaded = Find(name)) return loaded;
  if (!IsAssetName(name)) {
    errors.push_back('"' + std::string(name) + "\" is not an asset name (a path under the assets folder)");
    return nullptr;
  }
  // An asset enters the database only when finished, so one still being read is recognised here.
  // If a names b and b names a, the message ends in a -> b -> a.
  for (const std::string& open : loading_) {
    if (open == name) {
      std::string loop;
      for (const std::string& n : loading_) loop += n + " -> ";
      errors.push_back("assets name each other in a loop: " + loop + std::string(name));
      return nullptr;
    }
  }
  const std::string path = PathOf(name);
  std::string text;
  std::string readError;
  if (!ReadTextFileAtMost(path, kMaxDataAssetFileBytes, "a data asset file", text, readError)) {
    errors.push_back(readError == "no such file" ? "no file " + path : path + ": " + readError);
    return nullptr;
  }
  nlohmann::json doc;
  std::string parseError;
  if (!ParseJsonText(text, doc, parseError)) {
    errors.push_back(path + ": " + parseError);
    return nullptr;
  }
  // The caller's list may already hold errors, so success is judged by whether this load added
  // some.
  const size_t before = errors.size();
  AssetFileErrors report(path, text, errors);
  if (!doc.is_object()) {
    report.At("", "expected an object {\"type\": ..., \"fields\": {...}}, found " + JsonKindName(doc));
    return nullptr;
  }
  // An unknown key does not stop the reading here; the asset is refused further down because the
  // error count has grown.
  for (auto it = doc.begin(); it != doc.end(); ++it) {
    if (it.key() != "type" && it.key() != "fields") {
      report.At(AssetFileErrors::Member("", it.key()), "unknown key \"" + it.key() + "\"");
    }
  }
  auto typeIt = doc.find("type");
  if (typeIt == doc.end() || !typeIt->is_string()) {
    if (typeIt == doc.end()) {
      report.File("needs \"type\", the name of an asset type");
    } else {
      report.At("/type", "needs \"type\", the name of an asset type");
    }
    return nullptr;
  }
  const std::string typeName = typeIt->get<std::string>();
  const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
  if (!type || type->kind != TypeKind::Asset || !type->makeAsset) {
    report.At("/type", "unknown asset type \"" + typeName + "\"" + DidYouMeanType(typeName, TypeKind::Asset));
    return nullptr;
  }
  std::unique_ptr<DataAsset> asset = type->makeAsset();
  asset->SetAssetName(std::string(name));
  auto fieldsIt = doc.find("fields");
  // "fields" may be left out; the asset then keeps its defaults.
  if (fieldsIt != doc.end()) {
    if (!fieldsIt->is_object()) {
      report.At("/fields", "\"fields\": expected an object, found " + JsonKindName(*fieldsIt));
    } else {
      loading_.emplace_back(name);
      FileContext ctx(*this);
      for (auto it = fieldsIt->begin(); it != fieldsIt->end(); ++it) {
        const std::string at = AssetFileErrors::Member("/fields", it.key());
        const FieldDesc* field = type->FindField(it.key());
        if (!field) {
          report.At(at, typeName + " has no field \"" + it.key() + "\"" + DidYouMeanField(*type, it.key()));
          continue;
        }
        // Each failure stays with its field: the others are still read, and the pop_back after the
        // loop is reached.
        try {
          field->read(asset.get(), it.value(), ctx);
        } catch (const LoadError& e) {
          report.At(at, typeName + "." + it.key() + e.Field() + ": " + e.Message(), e.Field());
        } catch (const std::exception& e) {
          report.At(at, typeName + "." + it.key() + ": " + e.what());
        }
      }
      loading_.pop_back();
    }
  }
  // Problem is asked only when nothing has failed so far, so it does not report what a failed
  // field caused.
  if (errors.size() == before) {
    if (const std::string problem = asset->Problem(); !problem.empty()) report.File(typeName + ": " + problem);
  }
  if (errors.size() != before) return nullptr;
  // An asset whose values read but do not hold together refuses itself here.
  try {
    asset->OnLoaded();
  } catch (const LoadError& e) {
    report.File(typeName + e.Field() + ": " + e.Message());
    return nullptr;
  }
  DataAsset* result = asset.get();
  // Stored last: a refused asset is freed with its unique_ptr, and the next request reads the file
  // again.
  assets_.emplace(std::string(name), std::move(asset));
  return result;
}

}  // namespace engine
