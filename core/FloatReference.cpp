/*
 * Resolves a number field to its constant or its shared variable, and registers its three fields.
 */
#include "core/FloatReference.h"

#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::core {

float FloatReference::Value() const {
  if (UseConstant) return ConstantValue;
  // The handle is resolved on every read, so a changed variable shows at once and a null one falls
  // through to the warning.
  if (const FloatVariable* variable = Variable.Get()) return variable->Value;
  engine::Log::Warning("FloatReference : the variable asset is not assigned, returning ConstantValue");
  return ConstantValue;
}

namespace {

const engine::RegisterRecord<FloatReference> kFloatReferenceType{"FloatReference", [](auto& t) {
  t.Field("UseConstant", &FloatReference::UseConstant);
  t.Field("ConstantValue", &FloatReference::ConstantValue);
  t.Field("Variable", &FloatReference::Variable);
}};

}  // namespace
}  // namespace com::orvane::core
