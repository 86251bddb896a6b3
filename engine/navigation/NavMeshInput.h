#pragma once
// Level geometry handed to NavMesh::Build: an indexed triangle soup in world space.

#include <cstdint>
#include <span>

#include "engine/math/Vec3.h"

namespace engine {

struct NavMeshInput {
  std::span<const Vec3> vertices;
  // Three indices per triangle. Either winding is accepted: a triangle's slope is judged by the
  // unsigned angle of its normal to the vertical.
  std::span<const int> indices;
  // One flag per triangle, or empty for all 1. A triangle flagged 0 (a wall, a prop, a box top)
  // is never walked on, but it is solid: it cuts the mesh where it stands. A triangle flagged
  // non-zero is walkable when its slope allows.
  std::span<const std::uint8_t> walkable;
};

}  // namespace engine
