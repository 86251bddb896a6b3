/*
 * Checks the data a Mesh derives from its arrays and keeps in step with them: normals from
 * triangles, bounds and a version number. Vertices are written as whole arrays, by listed indices
 * and in place; the tests note the version before a write and expect a higher one after it, or the
 * same one when the write is refused. Cloned and appended meshes are checked for independent
 * vertices and for indices and colours that still line up.
 */
#include "engine/mesh/Mesh.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// Compares axis by axis, so a failure shows which component is off.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Mesh, RecalculatedNormalsWeightEachTriangleByItsArea) {
  // Vertex 0 is shared by a large triangle facing up and a small one facing forward.
  Mesh m;
  // Triangle 0, 1, 2 has edges (0, 0, 2) and (2, 0, 0), whose cross product is (0, 4, 0); triangle
  // 0, 3, 4 gives (0, 0, 1). Their unnormalized sum at vertex 0 is (0, 4, 1), so the larger area
  // weighs more.
  const std::vector<Vec3> v = {{0, 0, 0}, {0, 0, 2}, {2, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  const std::vector<int> t = {0, 1, 2, 0, 3, 4};
  m.SetVertices(v);
  m.SetTriangles(t);
  m.RecalculateNormals();
  ASSERT_EQ(m.Normals().size(), 5u);
  ExpectNear(m.Normals()[0], Vec3(0, 4, 1).Normalized());
  // Vertices 1 and 4 belong to one triangle each and take its direction alone.
  ExpectNear(m.Normals()[1], {0, 1, 0});
  ExpectNear(m.Normals()[4], {0, 0, 1});
}

TEST(Mesh, AVertexInNoTriangleGetsAnUpNormal) {
  Mesh m;
  const std::vector<Vec3> v = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {5, 5, 5}};
  const std::vector<int> t = {0, 1, 2};
  m.SetVertices(v);
  m.SetTriangles(t);
  m.RecalculateNormals();
  // With no triangle to add a direction, there is nothing to normalize, and up is the expected
  // fallback.
  ExpectNear(m.Normals()[3], {0, 1, 0});
}

TEST(Mesh, WritingVerticesMovesTheBoundsAndLeavesAClonesVerticesAlone) {
  Mesh m;
  std::vector<Vec3> v = {{-1, 0, 0}, {1, 2, 0}, {0, 0, 3}};
  m.SetVertices(v);
  EXPECT_EQ(m.Bounds().Min(), Vec3(-1, 0, 0));
  // The corner is taken per axis and need not be a vertex: x and y come from vertex 1, z from
  // vertex 2.
  EXPECT_EQ(m.Bounds().Max(), Vec3(1, 2, 3));

  auto copy = m.Clone();
  const uint64_t version = m.Version();
  // Only x of vertex 1 changes, from 1 to 4, so the upper corner goes from (1, 2, 3) to (4, 2, 3)
  // while the clone keeps the old one.
  v[1] = {4, 2, 0};
  m.SetVertices(v);
  EXPECT_GT(m.Version(), version);
  EXPECT_EQ(m.Bounds().Max(), Vec3(4, 2, 3));
  EXPECT_EQ(copy->Vertices()[1], Vec3(1, 2, 0));
  EXPECT_EQ(copy->Bounds().Max(), Vec3(1, 2, 3));
}

TEST(Mesh, ListedWritesTakeOnlyTheListedVerticesAndNormals) {
  Mesh m;
  const std::vector<Vec3> v = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  m.SetVertices(v);
  m.SetNormals(std::vector<Vec3>(4, Vec3::Up()));
  EXPECT_EQ(m.Bounds().Max(), Vec3(1, 1, 1));

  // The source has one entry per mesh vertex and is read at the listed vertex's own index, not at
  // its place in the list. The nines stand at unlisted vertices and must not arrive.
  std::vector<Vec3> moved = {{9, 9, 9}, {5, 0, 0}, {9, 9, 9}, {0, 0, -2}};
  const std::vector<int> listed = {1, 3, 7, -1};  // 7 and -1 lie outside the mesh
  uint64_t version = m.Version();
  // Indices outside the mesh are skipped without making the call fail.
  EXPECT_TRUE(m.SetVertices(listed, moved));
  EXPECT_GT(m.Version(), version);
  EXPECT_EQ(m.Vertices(), (std::vector<Vec3>{{0, 0, 0}, {5, 0, 0}, {0, 1, 0}, {0, 0, -2}}));
  // The bounds follow the listed write.
  EXPECT_EQ(m.Bounds().Min(), Vec3(0, 0, -2));
  // The box also shrinks: vertex 3 alone reached z = 1, and now that it is at -2 the upper z falls
  // to 0.
  EXPECT_EQ(m.Bounds().Max(), Vec3(5, 1, 0));

  std::vector<Vec3> normals(4, Vec3::Right());
  EXPECT_TRUE(m.SetNormals(std::vector<int>{2}, normals));
  EXPECT_EQ(m.Normals(), (std::vector<Vec3>{Vec3::Up(), Vec3::Up(), Vec3::Right(), Vec3::Up()}));

  // An array of another size than the mesh writes nothing.
  version = m.Version();
  // The mesh has 4 vertices; an array of 2 and one of 5 are both refused, and the version stays
  // put.
  EXPECT_FALSE(m.SetVertices(listed, std::vector<Vec3>(2, Vec3{7, 7, 7})));
  EXPECT_FALSE(m.SetNormals(listed, std::vector<Vec3>(5, Vec3::Right())));
  EXPECT_EQ(m.Version(), version);
  EXPECT_EQ(m.Vertices()[1], Vec3(5, 0, 0));
  EXPECT_EQ(m.Normals()[1], Vec3::Up());
}

TEST(Mesh, InPlaceWritesMoveTheVersionAndTheBoundsFollow) {
  Mesh m;
  m.SetVertices(std::vector<Vec3>{{0, 0, 0}, {1, 1, 1}});
  m.SetNormals(std::vector<Vec3>(2, Vec3::Up()));
  EXPECT_EQ(m.Bounds().Max(), Vec3(1, 1, 1));
  uint64_t version = m.Version();
  // The element is written through the returned reference, with no setter afterwards, so the later
  // Bounds() call has to take the new value into account.
  m.EditVertices()[1] = {3, 0, -1};
  EXPECT_GT(m.Version(), version);
  EXPECT_EQ(m.Bounds().Min(), Vec3(0, 0, -1));
  EXPECT_EQ(m.Bounds().Max(), Vec3(3, 0, 0));
  version = m.Version();
  m.EditNormals()[0] = Vec3::Right();
  EXPECT_GT(m.Version(), version);
  EXPECT_EQ(m.Normals(), (std::vector<Vec3>{Vec3::Right(), Vec3::Up()}));
}

TEST(Mesh, WritingAMeshsOwnArrayBackKeepsIt) {
  Mesh m;
  const std::vector<Vec3> v = {{1, 2, 3}, {4, 5, 6}};
  m.SetVertices(v);
  // The argument is the mesh's own array. A setter that emptied its storage before reading the
  // source would lose the vertices.
  m.SetVertices(m.Vertices());
  EXPECT_EQ(m.Vertices(), v);
}

TEST(Mesh, AppendOffsetsTrianglesAndKeepsOptionalArraysAligned) {
  Mesh a;
  const std::vector<Vec3> va = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
  const std::vector<int> ta = {0, 1, 2};
  a.SetVertices(va);
  a.SetTriangles(ta);
  // Copied while neither mesh has colours; only b gets them, so Append meets one mesh with the
  // array and one without.
  Mesh b = a;
  const std::vector<Color> red(3, Color::Red());
  b.SetColors(red);
  a.Append(b);
  EXPECT_EQ(a.VertexCount(), 6);
  // The appended indices are raised by the 3 vertices already present: 0, 1, 2 become 3, 4, 5.
  EXPECT_EQ(a.Triangles(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  ASSERT_EQ(a.Colors().size(), 6u);
  // Vertices that had no colour are filled with white, which keeps the colour array as long as the
  // vertex array.
  EXPECT_EQ(a.Colors()[0], Color::White());
  EXPECT_EQ(a.Colors()[5], Color::Red());
}

}  // namespace
}  // namespace engine
