#include "gameplay_service/UnitVector2D.h"

#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::gameplay::service {
namespace {

// Qualified: the core framework has a record of the same name.
const engine::RegisterRecord<UnitVector2D> kUnitVector2DType{
    "com.orvane.gameplay.service.UnitVector2D", [](auto& t) {
      t.Field("x", &UnitVector2D::x);
      t.Field("y", &UnitVector2D::y);
    }};

}  // namespace
}  // namespace com::orvane::gameplay::service
