/*
 * Generates solids as vertices with exact normals, then transforms finished meshes. The shape
 * functions add points to a Builder, which uses the normals to settle each triangle's winding, so
 * callers may list corners in either direction around a face. Sphere and capsule share Revolve and
 * differ only in their list of rings. Box faces have their own corners, which keeps edges sharp.
 */
#include "engine/mesh/PrimitiveMeshes.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/math/MathUtil.h"

namespace engine {
namespace {

// Vertices and normals grow together, so one index serves both; a triangle's corners must be added
// before the triangle.
struct Builder {
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<int> triangles;

  int Add(Vec3 p, Vec3 n) {
    vertices.push_back(p);
    normals.push_back(n);
    return static_cast<int>(vertices.size()) - 1;
  }
  // A triangle turned so that its face normal agrees with its vertices' normals.
  void Triangle(int a, int b, int c) {
    const Vec3 face = Vec3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    const Vec3 along = normals[a] + normals[b] + normals[c];
    // At the top pole a whole ring is one point, so one half of each quad there has no area and is
    // left out.
    if (face.SqrMagnitude() < 1e-20f) return;  // collapsed at a pole
    // Exchanging two corners reverses the cross product.
    if (Vec3::Dot(face, along) < 0.0f) std::swap(b, c);
    triangles.insert(triangles.end(), {a, b, c});
  }
  // Corners go around the edge in order, since the quad is split along the diagonal from a to c.
  void Quad(int a, int b, int c, int d) {
    Triangle(a, b, c);
    Triangle(a, c, d);
  }
  Mesh Build(const char* name) {
    Mesh m(name);
    m.SetVertices(vertices);
    m.SetNormals(normals);
    m.SetTriangles(triangles);
    return m;
  }
};

// Rings of a surface of revolution about y: each ring a latitude angle and a height offset.
Mesh Revolve(const char* name, float radius, const std::vector<std::pair<float, float>>& rings, int segments) {
  // Fewer than three segments would enclose no volume.
  segments = std::max(segments, 3);
  Builder b;
  const int columns = segments + 1;  // the seam column is doubled
  for (const auto& [theta, offset] : rings) {
    for (int s = 0; s < columns; ++s) {
      const float phi = 2.0f * math::kPi * static_cast<float>(s) / static_cast<float>(segments);
      const Vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
      b.Add(n * radius + Vec3{0.0f, offset, 0.0f}, n);
    }
  }
  for (size_t r = 0; r + 1 < rings.size(); ++r) {
    for (int s = 0; s < segments; ++s) {
      // Each ring takes segments + 1 indices. With 16 segments, column 3 of ring 2 is 2 * 17 + 3 =
      // 37, and c, the same column on the next ring, is 54.
      const int a = static_cast<int>(r) * columns + s;
      const int c = a + columns;
      b.Quad(a, a + 1, c + 1, c);
    }
  }
  return b.Build(name);
}

}  // namespace

Mesh MakeBoxMesh(Vec3 size) {
  const Vec3 h = size * 0.5f;
  Builder b;
  const Vec3 axes[3] = {Vec3::Right(), Vec3::Up(), Vec3::Forward()};
  for (int axis = 0; axis < 3; ++axis) {
    for (float sign : {1.0f, -1.0f}) {
      const Vec3 n = axes[axis] * sign;
      const Vec3 u = axes[(axis + 1) % 3];
      const Vec3 v = axes[(axis + 2) % 3];
      // The normal picks the half size along its own axis, giving the face's centre. For size (2,
      // 4, 6) the +x face is centred at (1, 0, 0) and its corners lie at y = ±2, z = ±3.
      const Vec3 c = Vec3::Scale(n, h);
      const Vec3 du = Vec3::Scale(u, h), dv = Vec3::Scale(v, h);
      const int i0 = b.Add(c - du - dv, n);
      const int i1 = b.Add(c + du - dv, n);
      const int i2 = b.Add(c + du + dv, n);
      const int i3 = b.Add(c - du + dv, n);
      b.Quad(i0, i1, i2, i3);
    }
  }
  return b.Build("Box");
}

Mesh MakeSphereMesh(float radius, int segments, int rings) {
  // Two is the least that leaves a ring between the poles; the loop then adds rings + 1 latitudes,
  // both poles included.
  rings = std::max(rings, 2);
  std::vector<std::pair<float, float>> lat;
  for (int r = 0; r <= rings; ++r)
    lat.emplace_back(math::kPi * static_cast<float>(r) / static_cast<float>(rings), 0.0f);
  return Revolve("Sphere", radius, lat, segments);
}

Mesh MakeCapsuleMesh(float radius, float height, int segments, int rings) {
  const int half = std::max(rings / 2, 1);
  // Half the length of the straight part. Radius 0.5 and height 2 give 0.5, so the top is at 0.5 +
  // 0.5 = 1; a height below twice the radius gives 0, a sphere.
  const float cylinder = std::max(height * 0.5f - radius, 0.0f);
  std::vector<std::pair<float, float>> lat;
  for (int r = 0; r <= half; ++r)
    lat.emplace_back(0.5f * math::kPi * static_cast<float>(r) / static_cast<float>(half), cylinder);
  // The equator is listed again, now shifted down; the quads between its two copies form the
  // straight wall. If the shift is 0 they have no area and are dropped.
  for (int r = 0; r <= half; ++r)
    lat.emplace_back(0.5f * math::kPi * (1.0f + static_cast<float>(r) / static_cast<float>(half)), -cylinder);
  return Revolve("Capsule", radius, lat, segments);
}

Mesh MakePlaneMesh(Vec2 size, int subdivisions) {
  const int n = std::max(subdivisions, 1);
  Builder b;
  for (int j = 0; j <= n; ++j) {
    for (int i = 0; i <= n; ++i) {
      const float x = (static_cast<float>(i) / static_cast<float>(n) - 0.5f) * size.x;
      const float z = (static_cast<float>(j) / static_cast<float>(n) - 0.5f) * size.y;
      b.Add({x, 0.0f, z}, Vec3::Up());
    }
  }
  for (int j = 0; j < n; ++j) {
    for (int i = 0; i < n; ++i) {
      // Rows hold n + 1 vertices. For n = 2, the cell at i = 1, j = 1 starts at 4 and has corners
      // 4, 7, 8 and 5.
      const int a = j * (n + 1) + i;
      b.Quad(a, a + n + 1, a + n + 2, a + 1);
    }
  }
  return b.Build("Plane");
}

// Triangles keep their order, so m must not mirror the mesh if they are to go on facing outward.
void TransformMesh(Mesh& mesh, const Affine3& m) {
  std::vector<Vec3> vertices = mesh.Vertices();
  for (Vec3& v : vertices) v = m.MultiplyPoint(v);
  const Affine3 inv = m.Inverse();
  std::vector<Vec3> normals = mesh.Normals();
  for (Vec3& n : normals) {
    // Inverse transpose: column i of the inverse dotted with n.
    const Vec3 t{inv.m[0][0] * n.x + inv.m[1][0] * n.y + inv.m[2][0] * n.z,
                 inv.m[0][1] * n.x + inv.m[1][1] * n.y + inv.m[2][1] * n.z,
                 inv.m[0][2] * n.x + inv.m[1][2] * n.y + inv.m[2][2] * n.z};
    n = t.Normalized();
  }
  mesh.SetVertices(vertices);
  mesh.SetNormals(normals);
}

}  // namespace engine
