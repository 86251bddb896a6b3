#include "core/UnitVector2D.h"

#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::core {
namespace {

// Qualified: the service framework has a record of the same name.
const engine::RegisterRecord<UnitVector2D> kUnitVector2DType{"com.orvane.core.UnitVector2D", [](auto& t) {
  t.Field("x", &UnitVector2D::x, "Horizontal component, -1..1 in the editor (not clamped at run time)");
  t.Field("y", &UnitVector2D::y, "Vertical component, -1..1 in the editor (not clamped at run time)");
}};

}  // namespace
}  // namespace com::orvane::core
