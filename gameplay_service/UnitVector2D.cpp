#include "gameplay_service/UnitVector2D.h"

#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::gameplay::service {
namespace {

// Qualified: the core framework has a record of the same name.
const engine::RegisterRecord<UnitVector2D> kUnitVector2DType{
    "com.orvane.gameplay.service.UnitVector2D", [](auto& t) {
      t.Field("x", &UnitVector2D::x, "Horizontal position: -1 the view's left edge, 1 its right (-1..1 in the editor)");
      t.Field("y", &UnitVector2D::y, "Vertical position: -1 the view's bottom edge, 1 its top (-1..1 in the editor)");
    }};

}  // namespace
}  // namespace com::orvane::gameplay::service
