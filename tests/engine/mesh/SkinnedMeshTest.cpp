#include "engine/mesh/SkinnedMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// An arm: "Upper" 1 unit above the body node, "Lower" 1 unit above that. Vertex 0 sits on the
// upper bone, 1 on the lower, 2 is shared half and half, 3 has no weights.
class SkinnedMeshTest : public ::testing::Test {
 protected:
  SkinnedMeshTest()
      : body(engine.CreateObject("Body")),
        upper(engine.CreateObject("Upper", &body.Node())),
        lower(engine.CreateObject("Lower", &upper.Node())),
        renderer(body.AddComponent<SkinnedMesh>()) {
    body.Node().SetPosition({10, 0, 0});
    upper.Node().SetLocalPosition({0, 1, 0});
    lower.Node().SetLocalPosition({0, 1, 0});
    auto mesh = std::make_shared<Mesh>();
    const std::vector<Vec3> v = {{0.5f, 1, 0}, {0, 2.5f, 0}, {0, 2, 1}, {0, 0, 0}, {0, 1, 1}, {1, 1, 0}};
    const std::vector<int> t = {0, 4, 5};
    std::vector<BoneWeight> w = {BoneWeight::Single(0), BoneWeight::Single(1), BoneWeight::Pair(0, 0.5f, 1),
                                 BoneWeight{}, BoneWeight::Single(0), BoneWeight::Single(0)};
    mesh->SetVertices(v);
    mesh->SetTriangles(t);
    mesh->SetBoneWeights(w);
    mesh->RecalculateNormals();
    shared = mesh;
    renderer.SetSharedMesh(mesh);
    renderer.bones = {NodeRef(upper.Node()), NodeRef(lower.Node())};
    renderer.CaptureBindPoses();
  }

  Engine engine;
  SceneObject& body;
  SceneObject& upper;
  SceneObject& lower;
  SkinnedMesh& renderer;
  std::shared_ptr<Mesh> shared;
};

TEST_F(SkinnedMeshTest, InTheBindPoseSkinnedVerticesAreTheMeshInWorldSpace) {
  engine.RunFrame();
  ASSERT_EQ(renderer.SkinnedVertices().size(), 6u);
  for (int i = 0; i < 6; ++i) ExpectNear(renderer.SkinnedVertices()[i], shared->Vertices()[i] + Vec3(10, 0, 0));
}

TEST_F(SkinnedMeshTest, TurningABoneQuarterTurnCarriesItsVerticesAndItsChildrensRound) {
  const Quat turn = Quat::Euler(0, 0, 90);
  upper.Node().SetLocalRotation(turn);
  engine.RunFrame();
  const Vec3 pivot{10, 1, 0};
  const auto& s = renderer.SkinnedVertices();
  ExpectNear(s[0], pivot + turn * Vec3(0.5f, 0, 0));
  ExpectNear(s[1], pivot + turn * Vec3(0, 1.5f, 0));
  // A quarter turn about z puts the arm's length along x.
  EXPECT_NEAR(std::fabs(s[1].x - pivot.x), 1.5f, 1e-4f);
  EXPECT_NEAR(s[1].y, 1.0f, 1e-4f);
  // Both bones moved the shared vertex the same way: it turns with them.
  ExpectNear(s[2], pivot + turn * Vec3(0, 1, 1));
  // No weights: it stays with the body node.
  ExpectNear(s[3], {10, 0, 0});
  // The triangle's normal turns with its bone.
  ExpectNear(renderer.SkinnedNormals()[0], turn * shared->Normals()[0]);
}

TEST_F(SkinnedMeshTest, AVertexWeightedBetweenTwoBonesGoesHalfWay) {
  lower.Node().SetLocalRotation(Quat::Euler(0, 90, 0));
  engine.RunFrame();
  // Lower alone would take (0, 2, 1) to (10, 2, 0) + yaw 90 of (0, 0, 1); the upper bone leaves it.
  const Vec3 byLower = Vec3(10, 2, 0) + Quat::Euler(0, 90, 0) * Vec3(0, 0, 1);
  ExpectNear(renderer.SkinnedVertices()[2], (byLower + Vec3(10, 2, 1)) * 0.5f);
}

TEST_F(SkinnedMeshTest, AVertexWrittenInBindSpaceDuringTheFrameIsSkinnedInThatFrame) {
  // Writes the instance mesh in its every-frame hook, as an impact ripple does.
  struct Rippler : ComponentOf<Rippler> {
    SkinnedMesh* target = nullptr;
    void OnUpdate() override {
      Mesh* m = target->InstanceMesh();
      std::vector<Vec3> v = m->Vertices();
      v[0] = {0.5f, 1.0f, -0.25f};
      m->SetVertices(v);
      m->RecalculateNormals();
    }
  };
  upper.Node().SetLocalRotation(Quat::Euler(0, 0, 90));
  engine.CreateObject("Ripple").AddComponent<Rippler>().target = &renderer;
  engine.RunFrame();
  ExpectNear(renderer.SkinnedVertices()[0], Vec3(10, 1, 0) + Quat::Euler(0, 0, 90) * Vec3(0.5f, 0, -0.25f));
  // The shared mesh (other renderers' copy) is untouched.
  EXPECT_EQ(shared->Vertices()[0], Vec3(0.5f, 1, 0));
  EXPECT_NE(renderer.GetMesh(), shared.get());
}

TEST_F(SkinnedMeshTest, ADestroyedBoneLeavesItsVerticesWithTheBody) {
  engine.Destroy(lower);
  engine.RunFrame();
  engine.RunFrame();
  ExpectNear(renderer.SkinnedVertices()[1], Vec3(10, 0, 0) + Vec3(0, 2.5f, 0));
}

TEST_F(SkinnedMeshTest, AClonedRendererFollowsTheClonedBones) {
  SceneObject& copy = engine.Clone(body);
  SkinnedMesh* r = copy.GetComponent<SkinnedMesh>();
  ASSERT_NE(r, nullptr);
  copy.Node().SetPosition({-10, 0, 0});
  copy.Node().Find("Upper")->SetLocalRotation(Quat::Euler(0, 0, 90));
  engine.RunFrame();
  ExpectNear(r->SkinnedVertices()[1], Vec3(-10, 1, 0) + Quat::Euler(0, 0, 90) * Vec3(0, 1.5f, 0));
  ExpectNear(renderer.SkinnedVertices()[1], Vec3(10, 2.5f, 0));
}

}  // namespace
}  // namespace engine
