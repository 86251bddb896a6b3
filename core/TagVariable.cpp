/*
 * Registers the shared tag name asset, its value and its text setter.
 */
#include "core/TagVariable.h"

#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::core {
namespace {

const engine::RegisterAsset<TagVariable> kTagVariableType{"TagVariable", [](auto& t) {
  t.Field("Value", &TagVariable::Value, "The tag's name");
  // The cast picks the text overload; the bare name would be ambiguous.
  t.Method("SetValue", static_cast<void (TagVariable::*)(std::string)>(&TagVariable::SetValue));
}};

}  // namespace
}  // namespace com::orvane::core
