/*
 * Registers the shared text asset, its value and two of its methods by name.
 */
#include "core/StringVariable.h"

#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::core {
namespace {

const engine::RegisterAsset<StringVariable> kStringVariableType{"StringVariable", [](auto& t) {
  t.Field("Value", &StringVariable::Value, "The shared text");
  // SetValue and ApplyChange are overloaded, so the cast is needed to pick the overload taking
  // text.
  t.Method("SetValue", static_cast<void (StringVariable::*)(std::string)>(&StringVariable::SetValue));
  t.Method("ApplyChange", static_cast<void (StringVariable::*)(std::string)>(&StringVariable::ApplyChange));
}};

}  // namespace
}  // namespace com::orvane::core
