// Mesh colliders: triangles from a shared mesh, from the collider's own arrays, or from the
// object's static mesh, scaled with the node.
#include <gtest/gtest.h>

#include <memory>

#include "engine/mesh/Mesh.h"
#include "engine/mesh/StaticMesh.h"
#include "engine/physics/components/MeshCollider.h"
#include "tests/engine/physics/components/PhysicsSceneHelpers.h"

namespace engine {
namespace {

using physcomp_test::PhysicsScene;

// A 2 x 2 square in the node's xz plane, centred on it.
const std::vector<Vec3> kSquare{{-1, 0, -1}, {1, 0, -1}, {1, 0, 1}, {-1, 0, 1}};
// Two triangles that share the diagonal from corner 0 to corner 2 and together cover the square.
const std::vector<int> kTriangles{0, 1, 2, 0, 2, 3};

std::shared_ptr<Mesh> SquareMesh() {
  auto mesh = std::make_shared<Mesh>("Square");
  mesh->SetVertices(kSquare);
  mesh->SetTriangles(kTriangles);
  return mesh;
}

// The sources differ in what makes the body: SetSharedMesh is enough by itself, the collider's own
// arrays need a Rebuild after they are filled, and a static mesh is picked up when the collider is
// added.
TEST(MeshCollider, TrianglesComeFromTheSharedMeshTheOwnArraysOrTheStaticMesh) {
  enum class Source { Shared, Own, StaticMesh };
  for (Source source : {Source::Shared, Source::Own, Source::StaticMesh}) {
    SCOPED_TRACE(static_cast<int>(source));
    PhysicsScene s;
    SceneObject& ground = s.Object("Ground", {0, 1, 0});
    ground.Node().SetLocalScale({3, 1, 3});
    // Comes before the collider is added, since this case makes no later call that would build the
    // body.
    if (source == Source::StaticMesh) ground.AddComponent<StaticMesh>().SetSharedMesh(SquareMesh());
    auto& collider = ground.AddComponent<MeshCollider>();
    if (source == Source::Shared) collider.SetSharedMesh(SquareMesh());
    if (source == Source::Own) {
      collider.vertices = kSquare;
      collider.triangles = kTriangles;
      collider.Rebuild();
    }
    ASSERT_TRUE(collider.HasBody());
    EXPECT_EQ(collider.BodyType(), PhysicsBodyType::Static);
    RayHit hit;
    // Within the scaled square (x up to 3), outside the unscaled one.
    ASSERT_TRUE(s.physics.Raycast({2.5f, 5, 0}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider, &collider);
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);
    // The scale of 3 puts the edge at x = 3, so a ray at 3.5 has to pass the ground by.
    EXPECT_FALSE(s.physics.Raycast({3.5f, 5, 0}, {0, -1, 0}, hit));
  }
}

TEST(MeshCollider, WithoutTrianglesThereIsNoBodyAndABadIndexIsRefused) {
  PhysicsScene s;
  SceneObject& ground = s.Object("Ground", {0, 0, 0});
  auto& collider = ground.AddComponent<MeshCollider>();
  // Nothing has supplied triangles yet, neither a mesh nor the arrays, and that is a valid state
  // without a body.
  EXPECT_FALSE(collider.HasBody());
  collider.vertices = kSquare;
  collider.triangles = {0, 1, -2};
  // Capture starts before Rebuild, which is where the index -2 is noticed and the warning logged.
  LogCapture log;
  collider.Rebuild();
  EXPECT_FALSE(collider.HasBody());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "negative"));
}

TEST(MeshCollider, AMovedMeshIsTeleportedAndStaysStatic) {
  PhysicsScene s;
  SceneObject& ground = s.Object("Ground", {0, 0, 0});
  auto& collider = ground.AddComponent<MeshCollider>();
  collider.SetSharedMesh(SquareMesh());
  ground.Node().SetPosition({0, 2, 0});
  s.engine.RunFrame();
  // Unlike a capsule under a moving parent, a triangle mesh does not become kinematic when its
  // node moves. The ray below then has to hit at the new height of 2, not at 0.
  EXPECT_EQ(collider.BodyType(), PhysicsBodyType::Static);
  RayHit hit;
  ASSERT_TRUE(s.physics.Raycast({0, 5, 0}, {0, -1, 0}, hit));
  EXPECT_NEAR(hit.point.y, 2.0f, 1e-4f);
}

}  // namespace
}  // namespace engine
