/*
 * Resolves a number given either inline or by a shared asset, and registers its fields for the
 * editor; the inline constant is also the fallback.
 */
#include "core/FloatReference.h"

#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::core {

float FloatReference::Value() const {
  if (UseConstant) return ConstantValue;
  // The handle is resolved on each read, so a new value in the shared asset shows at the next read
  // without any notification.
  if (const FloatVariable* variable = Variable.Get()) return variable->Value;
  engine::Log::Warning("FloatReference : the variable asset is not assigned, returning ConstantValue");
  return ConstantValue;
}

namespace {

const engine::RegisterRecord<FloatReference> kFloatReferenceType{"FloatReference", [](auto& t) {
  t.Field("UseConstant", &FloatReference::UseConstant,
      "Use ConstantValue (true) or the variable's value (false; the constant and a warning when none is assigned)");
  t.Field("ConstantValue", &FloatReference::ConstantValue,
      "The inline value, used when UseConstant is set or no variable is assigned");
  t.Field("Variable", &FloatReference::Variable, "The shared FloatVariable read when UseConstant is off");
}};

}  // namespace
}  // namespace com::orvane::core
