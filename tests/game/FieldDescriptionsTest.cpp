// Every editor field of the game's and the gameplay layer's types says what it does in the type
// reference (`boxing types`, docs/scene-types.md).
#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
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

// The game's classes live in the global namespace, the gameplay layer's in com::orvane::gameplay.
bool OfTheGameOrGameplay(const std::string& cxxName) {
  const std::string gameplay = "com::orvane::gameplay::";
  if (cxxName.rfind(gameplay, 0) == 0) return cxxName.find("::", gameplay.size()) == std::string::npos;
  return cxxName.find("::") == std::string::npos && cxxName.find('<') == std::string::npos;
}

TEST(FieldDescriptions, EveryFieldOfTheGamesAndGameplaysTypesHasOne) {
  int checked = 0;
  for (const engine::TypeInfo* info : engine::TypeRegistry::Instance().All()) {
    if (info->kind == engine::TypeKind::Enum || !OfTheGameOrGameplay(Demangled(info->type))) continue;
    for (const engine::FieldDesc& field : info->fields) {
      ++checked;
      EXPECT_FALSE(field.description.empty())
          << info->name << "." << field.name << " has no description: register it as t.Field(\"" << field.name
          << "\", &" << info->name << "::" << field.name << ", \"what it does, in which units\")";
    }
  }
  EXPECT_GT(checked, 150) << "the game's and gameplay's types were not found by their C++ names";
}

}  // namespace
