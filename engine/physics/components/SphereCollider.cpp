/*
 * Registers the sphere collider with its editor fields and builds its shape from the given scale.
 */
#include "engine/physics/components/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

const RegisterComponent<SphereCollider> kSphereColliderType{"SphereCollider", [](auto& t) {
  RegisterColliderFields<SphereCollider>(t);
  t.Field("radius", &SphereCollider::radius, "Radius, scaled by the largest axis of the node's world scale");
}};

}  // namespace

// Uneven scales still give a round shape: radius 0.5 at scale (1, -4, 2) becomes 2, abs making the
// mirrored axis count by its size.
bool SphereCollider::MakeShape(Vec3 scale, PhysicsShape& shape) const {
  shape = PhysicsShape::Sphere(radius * std::max({std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)}));
  return true;
}

}  // namespace engine
