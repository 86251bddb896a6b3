/*
 * Registers the shared flag asset; the cast picks the bool overload of SetValue, whose bare name
 * would be ambiguous.
 */
#include "core/BoolVariable.h"

#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::core {
namespace {

const engine::RegisterAsset<BoolVariable> kBoolVariableType{"BoolVariable", [](auto& t) {
  t.Field("Value", &BoolVariable::Value, "The shared flag");
  t.Method("SetValue", static_cast<void (BoolVariable::*)(bool)>(&BoolVariable::SetValue));
}};

}  // namespace
}  // namespace com::orvane::core
