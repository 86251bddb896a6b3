/*
 * A namespace-scope object registers PriorityBound with the engine's type registry during
 * start-up, so its two floats can be found by field name, each with a description.
 */
#include "core/PriorityBound.h"

#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::core {
namespace {

const engine::RegisterRecord<PriorityBound> kPriorityBoundType{"PriorityBound", [](auto& t) {
  t.Field("lowerPriority", &PriorityBound::lowerPriority,
      "Lower end of this entry's share of 0..1 for a weighted random pick");
  t.Field("higherPriority", &PriorityBound::higherPriority,
      "Upper end of this entry's share of 0..1 for a weighted random pick");
}};

}  // namespace
}  // namespace com::orvane::core
