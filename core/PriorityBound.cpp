/*
 * Registers PriorityBound with the type registry under its own name, exposing both ends of the
 * interval as fields.
 */
#include "core/PriorityBound.h"

#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::core {
namespace {

const engine::RegisterRecord<PriorityBound> kPriorityBoundType{"PriorityBound", [](auto& t) {
  t.Field("lowerPriority", &PriorityBound::lowerPriority);
  t.Field("higherPriority", &PriorityBound::higherPriority);
}};

}  // namespace
}  // namespace com::orvane::core
