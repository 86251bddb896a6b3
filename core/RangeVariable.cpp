/*
 * Registers RangeVariable as an asset type, going through a friend struct because min_ and max_
 * are private.
 */
#include "core/RangeVariable.h"

#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::core {

struct RangeVariableFields {
  static void Describe(engine::TypeBuilder<RangeVariable>& t) {
    t.Field("Value", &RangeVariable::Value);
    t.Field("min", &RangeVariable::min_);
    t.Field("max", &RangeVariable::max_);
    // SetValue and ApplyChange are overloaded, so the cast picks the Vec2 version; the bare name
    // would be ambiguous.
    t.Method("SetValue", static_cast<void (RangeVariable::*)(engine::Vec2)>(&RangeVariable::SetValue));
    t.Method("ApplyChange", static_cast<void (RangeVariable::*)(engine::Vec2)>(&RangeVariable::ApplyChange));
  }
};

namespace {

const engine::RegisterAsset<RangeVariable> kRangeVariableType{
    "RangeVariable", [](auto& t) { RangeVariableFields::Describe(t); }};

}  // namespace
}  // namespace com::orvane::core
