// Counts heap allocations while ripples start, replace one another and die down on a mesh. This
// binary replaces the global operator new with a counting one (CountingNew.cpp).

#include <gtest/gtest.h>

#include <memory>

#include "bench/AllocationCount.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/mesh/Mesh.h"
#include "engine/mesh/PrimitiveMeshes.h"
#include "engine/mesh/SkinnedMesh.h"
#include "game/MeshDeformer.h"
#include "game/TouchToShoot.h"

namespace {

TEST(RippleAllocation, RipplesOverPartOrAllOfAMeshAllocateNothingOnceItsCopyIsTaken) {
  engine::Engine engine;
  engine.CreateObject("punch").AddComponent<TouchToShoot>();
  engine::SceneObject& body = engine.CreateObject("body");
  body.AddComponent<engine::SkinnedMesh>().SetSharedMesh(
      std::make_shared<engine::Mesh>(engine::MakeSphereMesh(0.5f, 24, 24)));
  MeshDeformer& deformer = body.AddComponent<MeshDeformer>();
  engine.RunFrame();  // the mesh copy and its patch storage are made here
  const engine::Mesh& mesh = *deformer.DeformingMesh();
  const std::vector<engine::Vec3> rest = mesh.Vertices();

  const long long before = g_allocations.load();
  // The whole mesh (the longest lists a patch can have), replaced by a small ripple mid-swing,
  // then a wide one again, left to die down.
  deformer.AddDeformingForce({0, 0, -0.5f}, {0, 0, 1}, 10.0f, 2.0f);
  engine.RunFrames(10);
  deformer.AddDeformingForce({0.5f, 0, 0}, {1, 0, 0}, 10.0f, 0.3f);
  engine.RunFrames(10);
  deformer.AddDeformingForce({0, 0.5f, 0}, {0, 1, 0}, 10.0f, 0.8f);
  engine.RunFrames(90);
  EXPECT_EQ(g_allocations.load() - before, 0);
  EXPECT_FALSE(deformer.Rippling());
  EXPECT_EQ(mesh.Vertices(), rest);
}

}  // namespace
