#pragma once
// Data assets by name: assets/<name>.json (`{"type": "FloatVariable", "fields": {...}}`), read on
// first use and then shared by every scene and holder until the files are read afresh (the
// window's reload). Values changed while running last until then and are never written back.
//
// The game uses the process-wide Instance(); a scene file source points it at the assets folder.
// Tools (the file checker) and tests make databases of their own, or Reset() the shared one.
// Main thread only, like the scene.
//
// Some asset classes read files of their own kind instead (a texture is assets/<name>.png), and
// some can stand in for a missing asset file (a sprite named "textures/ring" without a
// textures/ring.json is the whole picture textures/ring.png): the field's class decides, through
// the typed Load.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/reflect/DataAsset.h"

namespace engine {

class AssetDatabase {
 public:
  // How an asset class reads from a file of its own kind: assets/<name><extension>.
  struct FileKind {
    std::string extension;  // ".png"
    std::function<std::unique_ptr<DataAsset>(const std::string& path, std::string& error)> read;
  };
  // Makes an asset of a class for a name that has no asset file, from other assets of that name.
  using StandIn = std::function<std::unique_ptr<DataAsset>(AssetDatabase& db, std::string_view name, std::string& error)>;

  // Registered once per class, beside the class, before main.
  static void AddFileKind(std::type_index type, FileKind kind);
  static void AddStandIn(std::type_index type, StandIn make);

  static AssetDatabase& Instance();

  AssetDatabase() = default;
  explicit AssetDatabase(std::string root) : root_(std::move(root)) {}
  AssetDatabase(const AssetDatabase&) = delete;
  AssetDatabase& operator=(const AssetDatabase&) = delete;

  // The assets folder that names are relative to.
  void SetRoot(std::string folder) { root_ = std::move(folder); }
  const std::string& Root() const { return root_; }

  // The asset, read with the assets it names on first use. Null with the reason in `error` when
  // the name is not an asset name, the file is missing, any of its values does not read, or its
  // OnLoaded refuses it with a LoadError (such an asset is not kept).
  DataAsset* Load(std::string_view name, std::string& error);
  // The asset as a field of class `wanted` names it: read from the class's own kind of file, or
  // the asset file, or made by the class's stand-in when there is no asset file. The result may
  // still be of another class (an asset file of another type); the caller checks.
  DataAsset* Load(std::string_view name, std::type_index wanted, std::string& error);
  // Load as a T; null with a logged error when it fails or the asset is another type.
  template <class T>
  T* Get(std::string_view name) {
    std::string error;
    DataAsset* asset = Load(name, typeid(T), error);
    T* typed = dynamic_cast<T*>(asset);
    if (!asset) {
      LogFailure(name, error);
    } else if (!typed) {
      LogFailure(name, "it is another type of asset");
    }
    return typed;
  }
  // An asset already loaded, or null.
  DataAsset* Find(std::string_view name) const;
  // Every error of one asset file (not only the first), for the file checker. Loads it if it reads.
  std::vector<std::string> Check(std::string_view name);
  // An asset made in code, under a name files can use.
  DataAsset& Add(std::string name, std::unique_ptr<DataAsset> asset);
  // Drops every asset; references to them read empty.
  void Reset();
  int Count() const { return static_cast<int>(assets_.size()); }

  // Reading the files afresh (a reload) without pulling an asset from under a holder.
  // BeginFreshRead sets the cache aside, so later loads read the files again while the assets
  // already out stay alive. KeepFreshRead makes what was read since the cache and retires the
  // set-aside assets; AbandonFreshRead (the reload failed) brings the set-aside cache back and
  // retires what was read since. Retired assets stay alive, no longer found by name, until
  // DropRetired, once nothing that could hold them is left.
  void BeginFreshRead();
  void KeepFreshRead();
  void AbandonFreshRead();
  void DropRetired() { retired_.clear(); }
  bool ReadingFresh() const { return freshRead_; }
  int RetiredCount() const { return static_cast<int>(retired_.size()); }

  // Names are paths under the root without ".json": segments of letters, digits, '_', '-', '.'
  // and spaces joined by '/'; never absolute, never "." or "..", so a file cannot name a path
  // outside the assets folder.
  static bool IsAssetName(std::string_view name);
  std::string PathOf(std::string_view name) const;

 private:
  class FileContext;
  DataAsset* LoadInto(std::string_view name, std::vector<std::string>& errors);
  DataAsset* LoadTyped(std::string_view name, std::type_index wanted, std::vector<std::string>& errors);
  static void LogFailure(std::string_view name, const std::string& error);

  using AssetMap = std::map<std::string, std::unique_ptr<DataAsset>, std::less<>>;
  void Retire(AssetMap& assets);

  std::string root_;
  AssetMap assets_;
  // Assets read from files of their own kind, by name and extension ("textures/ring.png").
  AssetMap files_;
  // During a fresh read: the cache as it was before it began.
  bool freshRead_ = false;
  AssetMap asideAssets_;
  AssetMap asideFiles_;
  std::vector<std::unique_ptr<DataAsset>> retired_;
  std::vector<std::string> loading_;  // names being read, outermost first: a cycle is an error
};

}  // namespace engine
