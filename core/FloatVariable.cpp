/*
 * Registers the shared number asset, binding its value and two methods to text names; the casts
 * choose the float overloads over those taking another asset.
 */
#include "core/FloatVariable.h"

#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::core {
namespace {

const engine::RegisterAsset<FloatVariable> kFloatVariableType{"FloatVariable", [](auto& t) {
  t.Field("Value", &FloatVariable::Value, "The shared number");
  t.Method("SetValue", static_cast<void (FloatVariable::*)(float)>(&FloatVariable::SetValue));
  t.Method("ApplyChange", static_cast<void (FloatVariable::*)(float)>(&FloatVariable::ApplyChange));
}};

}  // namespace
}  // namespace com::orvane::core
