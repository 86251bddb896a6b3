/*
 * Registers RangeVariable as an asset type, with its range, its editor limits and two methods that
 * can be called by name.
 */
#include "core/RangeVariable.h"

#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::core {

struct RangeVariableFields {
  static void Describe(engine::TypeBuilder<RangeVariable>& t) {
    t.Field("Value", &RangeVariable::Value,
        "The shared range: x is the lower end, y the upper end (kept as given, even reversed)");
    t.Field("min", &RangeVariable::min_, "Lowest value the editor lets a designer author; not enforced at run time");
    t.Field("max", &RangeVariable::max_, "Highest value the editor lets a designer author; not enforced at run time");
    // SetValue and ApplyChange each have two overloads, so their bare address is ambiguous; the
    // cast picks the Vec2 one, and the RangeVariable overloads stay unregistered.
    t.Method("SetValue", static_cast<void (RangeVariable::*)(engine::Vec2)>(&RangeVariable::SetValue));
    t.Method("ApplyChange", static_cast<void (RangeVariable::*)(engine::Vec2)>(&RangeVariable::ApplyChange));
  }
};

namespace {

const engine::RegisterAsset<RangeVariable> kRangeVariableType{
    "RangeVariable", [](auto& t) { RangeVariableFields::Describe(t); }};

}  // namespace
}  // namespace com::orvane::core
