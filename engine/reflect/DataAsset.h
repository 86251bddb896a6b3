#pragma once
// An editor-authored data object (shared variables, settings lists, containers, catalogues). Assets
// are loaded once per process from asset files and shared by every scene that names them; changes
// made while running last for the run and are never written back.

#include <string>

#include "engine/object/Handle.h"

namespace engine {

class DataAsset : public HandleTarget {
 public:
  DataAsset() = default;
  DataAsset(const DataAsset&) = delete;
  DataAsset& operator=(const DataAsset&) = delete;
  ~DataAsset() override = default;

  // The asset's path under assets/, without extension ("variables/LookRange").
  const std::string& AssetName() const { return assetName_; }
  void SetAssetName(std::string name) { assetName_ = std::move(name); }

  // Called once after the asset's fields were read.
  virtual void OnLoaded() {}
  // After the fields were read, before OnLoaded: what makes the values unusable together (a
  // rectangle outside its picture), or empty. A file with a problem is refused with it.
  virtual std::string Problem() const { return {}; }

 private:
  std::string assetName_;
};

}  // namespace engine
