/*
 * Registers the shared integer asset and its two methods by name.
 */
#include "core/IntVariables.h"

#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::core {
namespace {

const engine::RegisterAsset<IntVariables> kIntVariablesType{"IntVariables", [](auto& t) {
  t.Field("Value", &IntVariables::Value, "The shared whole number");
  // Both methods are overloaded, so the casts select the versions taking a plain number.
  t.Method("SetValue", static_cast<void (IntVariables::*)(int32_t)>(&IntVariables::SetValue));
  t.Method("ApplyChange", static_cast<void (IntVariables::*)(int32_t)>(&IntVariables::ApplyChange));
}};

}  // namespace
}  // namespace com::orvane::core
