/*
 * Breaks each shape down to triangles, with boxes and floors going through AddQuad and quads
 * through AddTriangle, where the vertex, index and flag arrays grow in step. Vertices are not
 * shared between triangles, so a box stores 12 triangles and 36 vertices.
 */
#include "engine/navigation/NavGeometry.h"

namespace engine {

void NavGeometry::AddTriangle(Vec3 a, Vec3 b, Vec3 c, bool walkable) {
  // Taken before the insert, so it names the first new vertex: a quad on empty geometry gets
  // indices 0, 1, 2 and then 3, 4, 5.
  const int base = static_cast<int>(vertices_.size());
  vertices_.insert(vertices_.end(), {a, b, c});
  indices_.insert(indices_.end(), {base, base + 1, base + 2});
  walkable_.push_back(walkable ? 1 : 0);
}

void NavGeometry::AddQuad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, bool walkable) {
  AddTriangle(a, b, c, walkable);
  AddTriangle(a, c, d, walkable);
}

void NavGeometry::AddFloor(float minX, float minZ, float maxX, float maxZ, float y) {
  AddQuad({minX, y, minZ}, {minX, y, maxZ}, {maxX, y, maxZ}, {maxX, y, minZ}, true);
}

void NavGeometry::AddBox(Vec3 center, Vec3 halfExtents, bool walkableTop) {
  const Vec3 lo = center - halfExtents;
  const Vec3 hi = center + halfExtents;
  // Top and bottom.
  AddQuad({lo.x, hi.y, lo.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, walkableTop);
  // The underside stays unwalkable even with a walkable top, because slope is judged on the
  // unsigned normal and it would otherwise pass as floor.
  AddQuad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, false);
  // Four sides.
  AddQuad({lo.x, lo.y, lo.z}, {lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z}, false);
  AddQuad({hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z}, false);
  AddQuad({lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, {lo.x, lo.y, lo.z}, false);
  AddQuad({hi.x, lo.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}, false);
}

void NavGeometry::Clear() {
  vertices_.clear();
  indices_.clear();
  walkable_.clear();
}

}  // namespace engine
