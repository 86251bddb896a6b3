#pragma once
// Collects the triangles a nav mesh is built from: floors, ramps and the solid shapes standing on
// them. Owns the arrays that a NavMeshInput views.

#include <cstdint>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/navigation/NavMeshInput.h"

namespace engine {

class NavGeometry {
 public:
  void AddTriangle(Vec3 a, Vec3 b, Vec3 c, bool walkable);
  // A quad a-b-c-d, split along a-c.
  void AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, bool walkable);
  // A horizontal rectangle at height y spanning [minX, maxX] × [minZ, maxZ].
  void AddFloor(float minX, float minZ, float maxX, float maxZ, float y);
  // An axis-aligned solid box. Its sides are obstacles; its top is walkable only when asked
  // (a crate to stand on), otherwise it is an obstacle too.
  void AddBox(Vec3 center, Vec3 halfExtents, bool walkableTop = false);

  void Clear();
  int TriangleCount() const { return static_cast<int>(walkable_.size()); }

  // Valid until the geometry is changed or destroyed.
  NavMeshInput Input() const { return {vertices_, indices_, walkable_}; }

 private:
  std::vector<Vec3> vertices_;
  std::vector<int> indices_;
  std::vector<std::uint8_t> walkable_;
};

}  // namespace engine
