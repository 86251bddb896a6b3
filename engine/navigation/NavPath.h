#pragma once
// Results of nav mesh queries.

#include <vector>

#include "engine/math/Vec3.h"

namespace engine {

// A walkable route as the corners where it turns, from the start to its end, all on the mesh.
struct NavPath {
  std::vector<Vec3> corners;
  // False when the end could not be reached: the route then stops at the reachable point
  // nearest to it.
  bool complete = false;

  float Length() const {
    float length = 0.0f;
    for (size_t i = 1; i < corners.size(); ++i) length += Vec3::Distance(corners[i - 1], corners[i]);
    return length;
  }
};

// A straight walk over the mesh surface from a start towards an end.
struct NavRaycastHit {
  // True when the walk left the walkable area before the end.
  bool hit = false;
  // Where the walk stopped: the end, or the point on the mesh border where it was blocked.
  Vec3 position;
  // The blocking border's normal in the horizontal plane (zero when not blocked).
  Vec3 normal;
  // Share of the way from start to end walked before the stop, 0 to 1.
  float fraction = 1.0f;
};

}  // namespace engine
