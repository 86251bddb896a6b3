/*
 * Runs a 2D cast as a 3D one in the z = 0 plane and flattens the hit.
 */
#include "engine/physics/components/Raycast2D.h"

namespace engine {

bool Raycast2D(const Physics& physics, Vec2 origin, Vec2 direction, RayHit2D& hit, float maxDistance, uint32_t layerMask,
               QueryTriggers triggers) {
  RayHit h;
  if (!physics.Raycast({origin.x, origin.y, 0.0f}, {direction.x, direction.y, 0.0f}, h, maxDistance, layerMask,
                       triggers)) {
    return false;
  }
  hit.collider = h.collider;
  hit.point = {h.point.x, h.point.y};
  // Dropping z shortens a tilted normal: (0.6, 0, 0.8) becomes (0.6, 0), then (1, 0).
  hit.normal = Vec2{h.normal.x, h.normal.y}.Normalized();
  hit.distance = h.distance;
  return true;
}

}  // namespace engine
