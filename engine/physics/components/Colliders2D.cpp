/*
 * Registers the flat colliders and builds them as solid shapes, a box and a sphere, ignoring the
 * node's z scale.
 */
#include <algorithm>
#include <cmath>

#include "engine/physics/components/BoxCollider2D.h"
#include "engine/physics/components/CircleCollider2D.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

const RegisterComponent<BoxCollider2D> kBoxCollider2DType{"BoxCollider2D", [](auto& t) {
  RegisterColliderFields<BoxCollider2D>(t);
  t.Field("size", &BoxCollider2D::size);
}};

const RegisterComponent<CircleCollider2D> kCircleCollider2DType{"CircleCollider2D", [](auto& t) {
  RegisterColliderFields<CircleCollider2D>(t);
  t.Field("radius", &CircleCollider2D::radius);
}};

}  // namespace

bool BoxCollider2D::MakeShape(Vec3 scale, PhysicsShape& shape) const {
  // Depth stays 1 whatever the scale: size (2, 1) at scale (3, -1, 5) gives half extents (3, 0.5,
  // 0.5).
  shape = PhysicsShape::Box(Vec3{size.x * std::abs(scale.x), size.y * std::abs(scale.y), 1.0f} * 0.5f);
  return true;
}

bool CircleCollider2D::MakeShape(Vec3 scale, PhysicsShape& shape) const {
  // The larger scale wins, so an uneven one still gives a circle.
  shape = PhysicsShape::Sphere(radius * std::max(std::abs(scale.x), std::abs(scale.y)));
  return true;
}

}  // namespace engine
