/*
 * Checks that ProceduralMesh generates a primitive into a StaticMesh on the same object and
 * replaces the mesh there on a rebuild. It also covers how a StaticMesh shares its mesh until a
 * private instance is asked for.
 */
#include "engine/mesh/ProceduralMesh.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/mesh/StaticMesh.h"

namespace engine {
namespace {

TEST(ProceduralMesh, FillsAndColoursAStaticMeshOnCreation) {
  Engine engine;
  SceneObject& ring = engine.CreateObject("Ring");
  ring.AddComponent<ProceduralMesh>(PrimitiveShape::Box, Vec3{6, 0.2f, 6}, Color::Blue());
  const StaticMesh* drawn = ring.GetComponent<StaticMesh>();
  ASSERT_NE(drawn, nullptr);
  ASSERT_NE(drawn->GetMesh(), nullptr);
  EXPECT_EQ(drawn->color, Color::Blue());
  // Extents are half sizes, so a box 6 wide gives 3.
  EXPECT_NEAR(drawn->GetMesh()->Bounds().extents.x, 3.0f, 1e-5f);
}

TEST(ProceduralMesh, RebuildingAfterAChangeReplacesTheMeshInTheSameStaticMesh) {
  Engine engine;
  SceneObject& post = engine.CreateObject("Post");
  ProceduralMesh& p = post.AddComponent<ProceduralMesh>(PrimitiveShape::Capsule, 0.1f, 2.0f);
  p.shape = PrimitiveShape::Sphere;
  p.radius = 0.3f;
  p.Rebuild();
  std::vector<StaticMesh*> filters;
  post.GetComponents(filters);
  // A rebuild must reuse the existing component; a second one would leave the old capsule on the
  // object.
  ASSERT_EQ(filters.size(), 1u);
  EXPECT_NEAR(filters[0]->GetMesh()->Bounds().extents.y, 0.3f, 1e-5f);
}

TEST(StaticMesh, AnInstanceMeshIsAPrivateCopyAndACloneSharesUntilItAsksForOne) {
  Engine engine;
  SceneObject& a = engine.CreateObject("A");
  StaticMesh& f = a.AddComponent<StaticMesh>();
  auto shared = std::make_shared<Mesh>();
  const std::vector<Vec3> v = {{1, 1, 1}};
  shared->SetVertices(v);
  f.SetSharedMesh(shared);
  // From this call on the component holds its own copy, so edits to it do not reach other users of
  // the shared mesh.
  Mesh* mine = f.InstanceMesh();
  EXPECT_NE(mine, shared.get());
  EXPECT_EQ(f.InstanceMesh(), mine);  // made once

  SceneObject& b = engine.Clone(a);
  StaticMesh* g = b.GetComponent<StaticMesh>();
  // The clone starts out with the very mesh the original holds, private or not, and gets another
  // only from its own InstanceMesh() call.
  EXPECT_EQ(g->GetMesh(), mine);
  EXPECT_NE(g->InstanceMesh(), mine);
}

}  // namespace
}  // namespace engine
