/*
 * Checks the generated primitive shapes for size, unit normals and outward winding, and checks
 * that transforming a mesh treats its normals correctly. A table of shapes goes through the same
 * geometric checks, with each failure labelled by the shape's name.
 */
#include "engine/mesh/PrimitiveMeshes.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

TEST(PrimitiveMeshes, SolidsFaceOutwardWithUnitNormalsAndTheirSizeAsBounds) {
  struct Case {
    std::string name;
    Mesh mesh;
    Vec3 extents;
    bool closed;  // a closed solid around its origin; the plane faces up
  };
  // Extents are half sizes. A capsule's height includes its caps, so 2.0 gives 1.0; a height of
  // 0.5 is less than the diameter at radius 0.5, and the result is a sphere.
  const Case cases[] = {
      {"box", MakeBoxMesh({2, 4, 6}), {1, 2, 3}, true},
      {"sphere", MakeSphereMesh(0.5f), {0.5f, 0.5f, 0.5f}, true},
      {"capsule", MakeCapsuleMesh(0.25f, 2.0f), {0.25f, 1.0f, 0.25f}, true},
      {"capsule without cylinder", MakeCapsuleMesh(0.5f, 0.5f), {0.5f, 0.5f, 0.5f}, true},
      {"plane", MakePlaneMesh({3, 5}, 4), {1.5f, 0.0f, 2.5f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Mesh& m = c.mesh;
    ASSERT_GT(m.Triangles().size(), 0u);
    ASSERT_EQ(m.Normals().size(), m.Vertices().size());
    EXPECT_NEAR(m.Bounds().extents.x, c.extents.x, 1e-4f);
    EXPECT_NEAR(m.Bounds().extents.y, c.extents.y, 1e-4f);
    EXPECT_NEAR(m.Bounds().extents.z, c.extents.z, 1e-4f);
    for (const Vec3& n : m.Normals()) EXPECT_NEAR(n.Magnitude(), 1.0f, 1e-4f);
    const auto& v = m.Vertices();
    const auto& t = m.Triangles();
    int inward = 0;
    for (size_t i = 0; i < t.size(); i += 3) {
      const Vec3 a = v[t[i]], b = v[t[i + 1]], cc = v[t[i + 2]];
      const Vec3 face = Vec3::Cross(b - a, cc - a);
      // For a convex solid around the origin, the triangle's centre also serves as an outward
      // direction.
      const Vec3 out = c.closed ? (a + b + cc) / 3.0f : Vec3::Up();
      // Zero counts as a failure too, which catches triangles without area.
      if (Vec3::Dot(face, out) <= 0.0f) ++inward;
    }
    EXPECT_EQ(inward, 0);
  }
}

TEST(PrimitiveMeshes, TransformingAScaledSolidKeepsItsNormalsPerpendicularToTheSurface) {
  Mesh m = MakeSphereMesh(1.0f);
  // Normals cannot be scaled like points. The normal (0.6, 0.8, 0) must lean towards (0.3, 0.8,
  // 0), while plain scaling would give (1.2, 0.8, 0).
  TransformMesh(m, Affine3::TRS({0, 1, 0}, Quat::Identity(), {2, 1, 1}));
  m.RecalculateBounds();
  EXPECT_NEAR(m.Bounds().extents.x, 2.0f, 1e-4f);
  // On an ellipsoid x^2/4 + (y-1)^2 + z^2 = 1 the normal is along (x/4, y-1, z).
  for (int i = 0; i < m.VertexCount(); ++i) {
    const Vec3 p = m.Vertices()[static_cast<size_t>(i)];
    const Vec3 expected = Vec3(p.x / 4.0f, p.y - 1.0f, p.z).Normalized();
    EXPECT_GT(Vec3::Dot(expected, m.Normals()[static_cast<size_t>(i)]), 0.9999f);
  }
}

}  // namespace
}  // namespace engine
