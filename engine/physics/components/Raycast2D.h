#pragma once
// Casts in the plane z = 0, against the 2D colliders (and anything else that crosses the plane).

#include <cstdint>

#include "engine/math/Vec2.h"
#include "engine/physics/components/Physics.h"

namespace engine {

struct RayHit2D {
  Collider* collider = nullptr;
  Vec2 point;
  Vec2 normal;
  float distance = 0.0f;
};

// The nearest hit from origin along direction within maxDistance, on the layers of layerMask.
// On a miss, hit is left as it was.
bool Raycast2D(const Physics& physics, Vec2 origin, Vec2 direction, RayHit2D& hit, float maxDistance = Physics::kEndless,
               uint32_t layerMask = kAllPhysicsLayers, QueryTriggers triggers = QueryTriggers::Ignore);

}  // namespace engine
