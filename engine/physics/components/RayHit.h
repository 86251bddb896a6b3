#pragma once
// The nearest hit of a ray or sphere cast through the Physics service.

#include "engine/math/Vec3.h"

namespace engine {

class Collider;

struct RayHit {
  // The hit collider; valid until it is destroyed (hold a Ref<Collider> to keep it longer). Null
  // only for a body made directly in the physics world without a collider.
  Collider* collider = nullptr;
  Vec3 point;             // on the hit surface
  Vec3 normal;            // unit, the surface normal facing the cast
  float distance = 0.0f;  // how far the ray origin or the sphere's centre travelled
};

}  // namespace engine
