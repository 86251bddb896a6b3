/*
 * Registers the two flat colliders with their editor fields and builds their 3D shapes from the
 * given scale.
 */
#include <algorithm>
#include <cmath>

#include "engine/physics/components/PlanarBoxCollider.h"
#include "engine/physics/components/PlanarCircleCollider.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

const RegisterComponent<PlanarBoxCollider> kPlanarBoxColliderType{"PlanarBoxCollider", [](auto& t) {
  RegisterColliderFields<PlanarBoxCollider>(t);
  t.Field("size", &PlanarBoxCollider::size, "Width and height of the rectangle in the plane z = 0, scaled by the node");
}};

const RegisterComponent<PlanarCircleCollider> kPlanarCircleColliderType{"PlanarCircleCollider", [](auto& t) {
  RegisterColliderFields<PlanarCircleCollider>(t);
  t.Field("radius", &PlanarCircleCollider::radius, "Radius of the circle in the plane z = 0");
}};

}  // namespace

// Box takes half extents: size (2, 1) at scale (-3, 1, 5) gives (3, 0.5, 0.5). The depth ignores
// scale.z, and abs keeps a mirrored node's extents from turning negative.
bool PlanarBoxCollider::MakeShape(Vec3 scale, PhysicsShape& shape) const {
  shape = PhysicsShape::Box(Vec3{size.x * std::abs(scale.x), size.y * std::abs(scale.y), 1.0f} * 0.5f);
  return true;
}

// A sphere cannot become an ellipse, so the larger of x and y counts: radius 0.5 at scale (2, -3,
// 9) gives 1.5.
bool PlanarCircleCollider::MakeShape(Vec3 scale, PhysicsShape& shape) const {
  shape = PhysicsShape::Sphere(radius * std::max(std::abs(scale.x), std::abs(scale.y)));
  return true;
}

}  // namespace engine
