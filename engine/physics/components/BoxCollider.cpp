/*
 * Registers the box's editor fields and turns its size and the node's scale into a box shape.
 */
#include "engine/physics/components/BoxCollider.h"

#include <cmath>

#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

const RegisterComponent<BoxCollider> kBoxColliderType{"BoxCollider", [](auto& t) {
  RegisterColliderFields<BoxCollider>(t);
  t.Field("size", &BoxCollider::size, "Full extents of the box in the node's frame, scaled by the node");
}};

}  // namespace

bool BoxCollider::MakeShape(Vec3 scale, PhysicsShape& shape) const {
  const Vec3 s{std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)};
  // Box takes half extents: size 2 at scale -3 gives 2 * 3 * 0.5 = 3.
  shape = PhysicsShape::Box(Vec3::Scale(size, s) * 0.5f);
  return true;
}

}  // namespace engine
