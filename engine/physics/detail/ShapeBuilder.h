#pragma once

#include "engine/physics/PhysicsShape.h"
#include "engine/physics/detail/BodyRecord.h"

namespace engine::detail {

// Builds the Bullet shape (and for meshes the data it reads) into the record. Returns false, having
// logged why, when the description cannot make a shape.
bool BuildShape(const PhysicsShape& desc, bool isStatic, BodyRecord& record);

}  // namespace engine::detail
