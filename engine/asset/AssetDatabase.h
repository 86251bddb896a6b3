#pragma once
// Data assets by name: assets/<name>.json (`{"type": "FloatVariable", "fields": {...}}`), read on
// first use and then shared by every scene and holder for the rest of the process. Values changed
// while running last for the run and are never written back.
//
// The game uses the process-wide Instance(); a scene file source points it at the assets folder.
// Tools (the file checker) and tests make databases of their own, or Reset() the shared one.
// Main thread only, like the scene.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/reflect/DataAsset.h"

namespace engine {

class AssetDatabase {
 public:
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
  // Load as a T; null with a logged error when it fails or the asset is another type.
  template <class T>
  T* Get(std::string_view name) {
    std::string error;
    DataAsset* asset = Load(name, error);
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

  // Names are paths under the root without ".json": segments of letters, digits, '_', '-', '.'
  // and spaces joined by '/'; never absolute, never "." or "..", so a file cannot name a path
  // outside the assets folder.
  static bool IsAssetName(std::string_view name);
  std::string PathOf(std::string_view name) const;

 private:
  class FileContext;
  DataAsset* LoadInto(std::string_view name, std::vector<std::string>& errors);
  static void LogFailure(std::string_view name, const std::string& error);

  std::string root_;
  std::map<std::string, std::unique_ptr<DataAsset>, std::less<>> assets_;
  std::vector<std::string> loading_;  // names being read, outermost first: a cycle is an error
};

}  // namespace engine
