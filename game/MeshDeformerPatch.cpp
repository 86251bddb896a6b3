#include "game/MeshDeformerPatch.h"

#include <algorithm>
#include <cmath>

using engine::Vec3;

void MeshPatch::Clear() {
  vertices.clear();
  triangles.clear();
  normals.clear();
}

void MeshPatchNormals::Build(std::span<const int> triangles, std::span<const Vec3> restPositions,
                             std::span<const Vec3> loadedNormals) {
  const int n = static_cast<int>(restPositions.size());
  corners_.clear();
  corners_.reserve(triangles.size());
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
    corners_.insert(corners_.end(), {a, b, c});
  }
  const int triangleCount = static_cast<int>(corners_.size() / 3);

  // Each vertex's triangles, ascending, a triangle listed once per corner it has there: the order
  // and the repeats of the whole-mesh sum.
  vertexTriangleStart_.assign(static_cast<std::size_t>(n) + 1, 0);
  for (const int v : corners_) ++vertexTriangleStart_[static_cast<std::size_t>(v) + 1];
  for (int v = 0; v < n; ++v) vertexTriangleStart_[v + 1] += vertexTriangleStart_[v];
  vertexTriangles_.assign(corners_.size(), 0);
  std::vector<int> fill(vertexTriangleStart_.begin(), vertexTriangleStart_.end() - 1);
  for (int t = 0; t < triangleCount; ++t)
    for (int k = 0; k < 3; ++k) vertexTriangles_[fill[corners_[3 * t + k]]++] = t;

  faces_.resize(static_cast<std::size_t>(triangleCount));
  for (int t = 0; t < triangleCount; ++t) faces_[t] = Face(t, restPositions);
  normals_.resize(static_cast<std::size_t>(n));
  if (loadedNormals.size() == restPositions.size()) {
    std::copy(loadedNormals.begin(), loadedNormals.end(), normals_.begin());
  } else {
    for (int v = 0; v < n; ++v) normals_[v] = VertexNormal(v);
  }
  restNormals_ = normals_;
  triangleMark_.assign(static_cast<std::size_t>(triangleCount), 0);
  vertexMark_.assign(static_cast<std::size_t>(n), 0);
  mark_ = 0;
}

void MeshPatchNormals::Reserve(MeshPatch& patch) const {
  patch.vertices.reserve(normals_.size());
  patch.triangles.reserve(faces_.size());
  patch.normals.reserve(normals_.size());
}

uint32_t MeshPatchNormals::NextMark() {
  if (++mark_ == 0) {
    // After four billion patches: start the marks over.
    std::fill(triangleMark_.begin(), triangleMark_.end(), 0u);
    std::fill(vertexMark_.begin(), vertexMark_.end(), 0u);
    mark_ = 1;
  }
  return mark_;
}

void MeshPatchNormals::Complete(MeshPatch& patch) {
  patch.triangles.clear();
  patch.normals.clear();
  const uint32_t mark = NextMark();
  auto addNormal = [&](int v) {
    if (vertexMark_[v] == mark) return;
    vertexMark_[v] = mark;
    patch.normals.push_back(v);
  };
  for (const int v : patch.vertices) {
    addNormal(v);
    for (int i = vertexTriangleStart_[v]; i < vertexTriangleStart_[v + 1]; ++i) {
      const int t = vertexTriangles_[i];
      if (triangleMark_[t] == mark) continue;
      triangleMark_[t] = mark;
      patch.triangles.push_back(t);
      for (int k = 0; k < 3; ++k) addNormal(corners_[3 * t + k]);
    }
  }
}

// Component by component, in the order of Vec3::Cross and Vec3::Magnitude, so the results match
// the whole-mesh recompute bit for bit; whole-Vec3 copies here made the compiler go through the
// stack and stall.
Vec3 MeshPatchNormals::Face(int t, std::span<const Vec3> p) const {
  const int* c = &corners_[3 * static_cast<std::size_t>(t)];
  const Vec3& a = p[c[0]];
  const Vec3& b = p[c[1]];
  const Vec3& d = p[c[2]];
  const float ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
  const float vx = d.x - a.x, vy = d.y - a.y, vz = d.z - a.z;
  // The cross product's length is twice the area: summing it weights by area.
  return {uy * vz - uz * vy, uz * vx - ux * vz, ux * vy - uy * vx};
}

Vec3 MeshPatchNormals::VertexNormal(int v) const {
  const int* t = vertexTriangles_.data() + vertexTriangleStart_[v];
  const int* end = vertexTriangles_.data() + vertexTriangleStart_[v + 1];
  const Vec3* faces = faces_.data();
  float x = 0.0f, y = 0.0f, z = 0.0f;
  for (; t != end; ++t) {
    const Vec3& f = faces[*t];
    x += f.x;
    y += f.y;
    z += f.z;
  }
  const float len = std::sqrt(x * x + y * y + z * z);
  return len > 1e-12f ? Vec3{x / len, y / len, z / len} : Vec3::Up();
}

void MeshPatchNormals::UpdateFaces(const MeshPatch& patch, std::span<const Vec3> positions) {
  for (const int t : patch.triangles) faces_[t] = Face(t, positions);
}

void MeshPatchNormals::UpdateNormals(const MeshPatch& patch) {
  for (const int v : patch.normals) normals_[v] = VertexNormal(v);
}

void MeshPatchNormals::RestoreNormals(const MeshPatch& patch) {
  for (const int v : patch.normals) normals_[v] = restNormals_[v];
}
