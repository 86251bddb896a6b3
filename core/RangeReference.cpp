/*
 * Resolves the two ends of a range from a shared RangeVariable or the inline constant, and
 * registers the type's fields. Both getters look the variable up anew at each call and cache
 * nothing, so a change to the shared asset shows in the next read.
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

// The header befriends this struct by name; min_ and max_ are private, so the pointers to them
// below would not compile in the registering lambda.
struct RangeReferenceFields {
  static void Describe(engine::TypeBuilder<RangeReference>& t) {
    t.Field("UseConstant", &RangeReference::UseConstant,
        "Not read: an assigned variable always wins, and ConstantValue is used otherwise");
    t.Field("ConstantValue", &RangeReference::ConstantValue,
        "The inline range (x: lower end, y: upper end), used when no variable is assigned");
    t.Field("Variable", &RangeReference::Variable,
        "A shared RangeVariable; when assigned, its value is used instead of ConstantValue");
    t.Field("min", &RangeReference::min_, "Lowest value the editor lets a designer author; not enforced at run time");
    t.Field("max", &RangeReference::max_, "Highest value the editor lets a designer author; not enforced at run time");
  }
};

namespace {

const engine::RegisterRecord<RangeReference> kRangeReferenceType{
    "RangeReference", [](auto& t) { RangeReferenceFields::Describe(t); }};

}  // namespace
}  // namespace com::orvane::core
