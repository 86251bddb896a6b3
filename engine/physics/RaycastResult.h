#pragma once

#include <cstdint>

#include "engine/math/Vec3.h"
#include "engine/physics/PhysicsBodyId.h"

namespace engine {

// Whether a cast can hit trigger bodies.
enum class QueryTriggers { Ignore, Collide };

// The nearest hit of a ray or sphere cast.
struct RaycastResult {
  PhysicsBodyId body;
  uint64_t userValue = 0;
  Vec3 point;             // on the hit body's surface
  Vec3 normal;            // unit, the hit surface's normal, facing the cast
  float distance = 0.0f;  // how far the ray origin or the sphere's centre travelled
};

}  // namespace engine
