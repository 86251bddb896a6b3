/*
 * Looks up the ends of a range afresh on each call, so a change to the shared variable's Value
 * shows in the next Min or Max, and registers the type's fields.
 */
#include "core/RangeReference.h"

#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::core {

float RangeReference::Min() const {
  if (const RangeVariable* variable = Variable.Get()) return variable->Value.x;
  return ConstantValue.x;
}

float RangeReference::Max() const {
  if (const RangeVariable* variable = Variable.Get()) return variable->Value.y;
  return ConstantValue.y;
}

// A friend of RangeReference, so it can name the private min_ and max_, which the registration
// lambda could not.
struct RangeReferenceFields {
  static void Describe(engine::TypeBuilder<RangeReference>& t) {
    t.Field("UseConstant", &RangeReference::UseConstant);
    t.Field("ConstantValue", &RangeReference::ConstantValue);
    t.Field("Variable", &RangeReference::Variable);
    t.Field("min", &RangeReference::min_);
    t.Field("max", &RangeReference::max_);
  }
};

namespace {

const engine::RegisterRecord<RangeReference> kRangeReferenceType{
    "RangeReference", [](auto& t) { RangeReferenceFields::Describe(t); }};

}  // namespace
}  // namespace com::orvane::core
