#include "core/UnitVector2D.h"

#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::core {
namespace {

// Qualified: the service framework has a record of the same name.
const engine::RegisterRecord<UnitVector2D> kUnitVector2DType{"com.orvane.core.UnitVector2D", [](auto& t) {
  t.Field("x", &UnitVector2D::x);
  t.Field("y", &UnitVector2D::y);
}};

}  // namespace
}  // namespace com::orvane::core
