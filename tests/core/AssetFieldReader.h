#pragma once
// Reads editor fields the way asset and scene files give them, through the type registry, with
// data assets named from a small table. Lets the tests set private editor-set fields by their file
// names and proves each field is registered under that name.

#include <map>
#include <string>
#include <typeindex>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "engine/reflect/DataAsset.h"
#include "engine/reflect/LoadContext.h"
#include "engine/reflect/LoadError.h"
#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::core::test {

class AssetFieldReader final : public engine::LoadContext {
 public:
  void AddAsset(const std::string& name, engine::DataAsset& asset) {
    asset.SetAssetName(name);
    assets_[name] = &asset;
  }

  template <class T>
  void Read(T& instance, const nlohmann::json& fields) {
    engine::ReadRecordFields(Info<T>(), &instance, fields, *this);
  }

  template <class T>
  static nlohmann::json Write(const T& instance) {
    return engine::WriteRecordFields(Info<T>(), &instance);
  }

  template <class T>
  static const engine::TypeInfo& Info() {
    const engine::TypeInfo* info = engine::TypeRegistry::Instance().Find(typeid(T));
    if (!info) throw engine::LoadError(std::string("not registered: ") + typeid(T).name());
    return *info;
  }

  void ResolveLater(const nlohmann::json&, std::function<engine::HandleTarget*(engine::SceneObject&)>, std::string what,
                    std::function<void(engine::HandleTarget*)>) override {
    throw engine::LoadError("no scene objects here: " + what);
  }

  engine::DataAsset* ResolveAsset(const nlohmann::json& reference, std::type_index type) override {
    auto it = reference.is_string() ? assets_.find(reference.get<std::string>()) : assets_.end();
    if (it == assets_.end()) throw engine::LoadError("no asset " + reference.dump());
    const engine::DataAsset& asset = *it->second;
    if (std::type_index(typeid(asset)) != type) throw engine::LoadError("asset of another type " + reference.dump());
    return it->second;
  }

 private:
  std::map<std::string, engine::DataAsset*> assets_;
};

}  // namespace com::orvane::core::test
