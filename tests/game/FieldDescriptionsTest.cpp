// Every editor field of every layer's types says what it does in the type reference (`boxing types`,
// docs/scene-types.md).
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "engine/reflect/TypeRegistry.h"

namespace {

std::string Demangled(const std::type_index& type) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                   &std::free);
  return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

// The layer a registered type belongs to, by its C++ name: the engine's namespace, the core's, the
// service layer's, the gameplay layer's, or the game's (the global namespace). Empty for types a
// test registers for itself (in an anonymous namespace).
std::string LayerOf(const std::string& cxxName) {
  if (cxxName.find("(anonymous namespace)") != std::string::npos) return "";
  if (cxxName.rfind("engine::", 0) == 0) return "engine";
  if (cxxName.rfind("com::orvane::core::", 0) == 0) return "core";
  if (cxxName.rfind("com::orvane::gameplay::service::", 0) == 0) return "gameplay_service";
  if (cxxName.rfind("com::orvane::gameplay::", 0) == 0) return "gameplay";
  if (cxxName.find("::") == std::string::npos && cxxName.find('<') == std::string::npos) return "game";
  return "";
}

TEST(FieldDescriptions, EveryFieldOfEveryLayersTypesHasOne) {
  std::map<std::string, int> checked;
  for (const engine::TypeInfo* info : engine::TypeRegistry::Instance().All()) {
    if (info->kind == engine::TypeKind::Enum) continue;
    const std::string layer = LayerOf(Demangled(info->type));
    if (layer.empty()) continue;
    for (const engine::FieldDesc& field : info->fields) {
      ++checked[layer];
      EXPECT_FALSE(field.description.empty())
          << info->name << "." << field.name << " (" << layer << ") has no description: register it as t.Field(\""
          << field.name << "\", &" << info->name << "::" << field.name << ", \"what it does, in which units\")";
    }
  }
  // Each layer has many fields; a low count means its types were not found by their C++ names.
  for (const char* layer : {"engine", "core", "gameplay_service", "gameplay", "game"}) {
    EXPECT_GT(checked[layer], 20) << "the " << layer << " layer's types were not found by their C++ names";
  }
}

}  // namespace
