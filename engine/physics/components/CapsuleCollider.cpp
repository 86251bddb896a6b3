/*
 * Registers the capsule's editor fields and builds its shape from the node's scale.
 */
#include "engine/physics/components/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

const RegisterComponent<CapsuleCollider> kCapsuleColliderType{"CapsuleCollider", [](auto& t) {
  RegisterColliderFields<CapsuleCollider>(t);
  t.Field("radius", &CapsuleCollider::radius, "Radius, scaled by the larger of the node's x and z scales");
  t.Field("height", &CapsuleCollider::height,
      "Whole length along the node's y axis, caps included, scaled by its y scale");
}};

}  // namespace

bool CapsuleCollider::MakeShape(Vec3 scale, PhysicsShape& shape) const {
  // A capsule has one radius, so uneven x and z scales take the larger: radius 0.5 at scale (2, 1,
  // -3) gives 1.5.
  shape = PhysicsShape::Capsule(radius * std::max(std::abs(scale.x), std::abs(scale.z)), height * std::abs(scale.y));
  return true;
}

}  // namespace engine
