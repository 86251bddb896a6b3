/*
 * Checks the ripple that MeshDeformer sends through a skinned mesh, from the strength given to
 * each vertex down to the exact bits of the moved vertices and normals. A case puts a small mesh
 * on an enemy in RippleScene and runs one frame so that the deformer sets itself up. It then adds
 * ripples or resets, runs more frames and reads the deforming mesh. Expected values come from
 * short formulas for single vertices, or from WholeMeshRipple, which recomputes the entire mesh.
 * Frames last a 60th of a second, and many frame counts below are chosen to fall before or after
 * the 1.25 s a reset takes.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/mesh/Mesh.h"
#include "engine/mesh/PrimitiveMeshes.h"
#include "engine/mesh/SkinnedMesh.h"
#include "engine/physics/components/SphereCollider.h"
#include "game/MeshDeformer.h"
#include "game/MeshDeformerPatch.h"
#include "game/TouchToShoot.h"

namespace {

using engine::Vec3;

constexpr float kPi = 3.14159265358979f;

// Vertices along x at these distances from the origin, joined by thin triangles.
std::shared_ptr<engine::Mesh> LineMesh(std::vector<float> xs) {
  auto mesh = std::make_shared<engine::Mesh>("line");
  std::vector<Vec3> v;
  std::vector<int> tris;
  for (float x : xs) v.push_back({x, 0, 0});
  const int n = static_cast<int>(v.size());
  v.push_back({0, 0.01f, 0.01f});  // the apex of every triangle
  // The apex goes in last, so vertex i stays the one at xs[i]. Three distances give four vertices
  // and two triangles; a single distance gives no triangle.
  for (int i = 0; i + 1 < n; ++i) tris.insert(tris.end(), {i, i + 1, n});
  mesh->SetVertices(v);
  mesh->SetTriangles(tris);
  mesh->RecalculateNormals();
  return mesh;
}

// Half a sine wave, flat at both ends: 1 at distance 0, 0.5 at half the radius and 0 at the
// radius. A quarter of the way out it is (sin(pi / 4) + 1) / 2, about 0.854. The radius must not
// be 0, and distances beyond it are not handled here.
float Falloff(float d, float radius) {
  const float r = 1.0f - d / radius;
  return (std::sin((r - 0.5f) * kPi) + 1.0f) * 0.5f;
}

// Plain pointers into one enemy. The engine owns the objects, so a Skin must not outlive its
// RippleScene.
struct Skin {
  engine::SceneObject* root = nullptr;
  engine::SceneObject* body = nullptr;  // carries the renderer and the deformer
  MeshDeformer* deformer = nullptr;
  engine::SkinnedMesh* renderer = nullptr;
};

struct RippleScene {
  engine::Engine engine;
  TouchToShoot* punch = nullptr;

  // The punch object is made before any enemy. Deformers register their colliders with it, and the
  // collider cases ask it which deformer a collider belongs to.
  RippleScene() { punch = &engine.CreateObject("punch").AddComponent<TouchToShoot>(); }

  // Builds an enemy whose body hangs under a root object. Transform and mesh are in place before
  // the deformer is added. The caller must run a frame before using the deformer, and can still
  // set myColliders until then.
  Skin Add(std::shared_ptr<engine::Mesh> mesh, Vec3 position = {}, Vec3 scale = Vec3::One()) {
    Skin s;
    engine.BeginBatch();
    s.root = &engine.CreateObject("enemy");
    s.body = &engine.CreateObject("body", &s.root->Node());
    s.body->Node().SetLocalPosition(position);
    s.body->Node().SetLocalScale(scale);
    s.renderer = &s.body->AddComponent<engine::SkinnedMesh>();
    s.renderer->SetSharedMesh(std::move(mesh));
    s.deformer = &s.body->AddComponent<MeshDeformer>();
    engine.EndBatch();
    return s;
  }

  double Now() const { return engine.GetTime().GameTime(); }
};

TEST(MeshDeformer, AmplitudeFallsSmoothlyFromTheImpactPointToZeroAtTheRadius) {
  RippleScene s;
  Skin k = s.Add(LineMesh({0.0f, 0.25f, 0.5f, 1.0f, 2.0f}));
  s.engine.RunFrame();
  const Vec3 normal{0, 0, 1};
  k.deformer->AddDeformingForce({0, 0, 0}, normal, 10.0f, 1.0f);
  EXPECT_EQ(k.deformer->deformerCount, 1);
  const auto amp = k.deformer->DeformAmplitudes();
  struct Case {
    int vertex;
    float amplitude;
  };
  // Force 10 gives 10 / 450, about 0.0222, at the impact point, then about 0.0190 at a quarter of
  // the radius and 0.0111 at half. Vertex 3 lies exactly on the radius and vertex 4 beyond it;
  // both get 0.
  for (const Case c : {Case{0, 10.0f / 450.0f}, Case{1, 10.0f / 450.0f * Falloff(0.25f, 1.0f)},
                       Case{2, 10.0f / 450.0f * 0.5f}, Case{3, 0.0f}, Case{4, 0.0f}}) {
    EXPECT_NEAR(amp[static_cast<size_t>(c.vertex)], c.amplitude, 1e-7f) << c.vertex;
  }
  // The push goes against the surface normal, into the body.
  EXPECT_EQ(k.deformer->DeformDirections()[0], -normal);
  EXPECT_EQ(k.deformer->DeformDirections()[4], Vec3{}) << "outside the radius the direction is left as it was";
}

TEST(MeshDeformer, ARippleOfZeroRadiusMovesNoVertexEvenAtTheImpactPoint) {
  // Without the guard a vertex at the impact point (distance 0 <= radius 0) would divide 0 by 0.
  RippleScene s;
  Skin k = s.Add(LineMesh({0.0f, 0.5f}));
  s.engine.RunFrame();
  k.deformer->AddDeformingForce({0, 0, 0}, {0, 0, 1}, 10.0f, 0.0f);
  EXPECT_EQ(k.deformer->deformerCount, 1) << "the ripple still counts";
  for (const float a : k.deformer->DeformAmplitudes()) EXPECT_EQ(a, 0.0f);
  // The counted ripple gets time to animate. A NaN from 0 / 0 would equal nothing and fail the
  // comparisons below.
  s.engine.RunFrames(10);
  const auto v = k.deformer->DeformingMesh()->Vertices();
  EXPECT_EQ(v[0], (Vec3{0, 0, 0}));
  EXPECT_EQ(v[1], (Vec3{0.5f, 0, 0}));
}

TEST(MeshDeformer, VerticesSwingAsADampedSineAndTheMeshCarriesThem) {
  RippleScene s;
  Skin k = s.Add(LineMesh({0.0f, 0.5f, 2.0f}));
  s.engine.RunFrame();
  // No frame runs between this and the next call, so both clocks start at the same moment.
  const double start = s.Now();
  k.deformer->AddDeformingForce({0, 0, 0}, {0, 0, 1}, 10.0f, 1.0f);
  for (int frame = 1; frame <= 30; ++frame) {
    s.engine.RunFrame();
    const float e = static_cast<float>(s.Now() - start);
    // The swing halves every 0.1 s and completes 2.5 cycles a second. At frame 6, 0.1 s in, the
    // sine is at its peak and the decay is 0.5, so z is about -0.0111. The minus sign comes from
    // the push against the +z normal.
    const float expected = -(10.0f / 450.0f) * std::pow(0.5f, e / 0.1f) * std::sin(e * 2.0f * kPi * 2.5f);
    const Vec3 v = k.deformer->DeformingMesh()->Vertices()[0];
    EXPECT_NEAR(v.z, expected, 1e-6f) << frame;
    EXPECT_FLOAT_EQ(v.x, 0.0f);
    EXPECT_EQ(k.deformer->DeformingMesh()->Vertices()[2], (Vec3{2, 0, 0})) << "outside the radius";
  }
}

TEST(MeshDeformer, TwoRipplesThenTwoResetsOnlyTheLastResetPutsTheMeshAtRest) {
  RippleScene s;
  Skin k = s.Add(LineMesh({0.0f, 0.5f, 1.0f}));
  s.engine.RunFrame();
  // A copy, to compare against after the mesh has moved.
  const std::vector<Vec3> rest(k.deformer->OriginalVertices().begin(), k.deformer->OriginalVertices().end());
  auto atRest = [&] {
    const auto& v = k.deformer->DeformingMesh()->Vertices();
    return std::vector<Vec3>(v.begin(), v.end()) == rest;
  };
  std::vector<int> counts;
  k.deformer->AddDeformingForce({0, 0, 0}, {0, 0, 1}, 10.0f, 1.0f);
  // The reset does not lower the count at once but 1.25 s later, so the count recorded next is
  // still 1.
  k.deformer->DeactivateVertexMotion();
  counts.push_back(k.deformer->deformerCount);
  s.engine.RunFrames(18);  // 0.3 s
  k.deformer->AddDeformingForce({1, 0, 0}, {0, 1, 0}, 10.0f, 1.0f);
  k.deformer->DeactivateVertexMotion();
  counts.push_back(k.deformer->deformerCount);
  // The second ripple replaced the first's amplitudes: now strongest at x = 1.
  EXPECT_NEAR(k.deformer->DeformAmplitudes()[2], 10.0f / 450.0f, 1e-7f);
  // The vertex at the origin is now exactly one radius from the new impact point, so its amplitude
  // from the first ripple has been overwritten with 0.
  EXPECT_NEAR(k.deformer->DeformAmplitudes()[0], 0.0f, 1e-7f);

  s.engine.RunFrames(57);  // 1.25 s after the first reset began
  counts.push_back(k.deformer->deformerCount);
  EXPECT_FALSE(atRest()) << "the second ripple still runs";
  s.engine.RunFrames(18);
  counts.push_back(k.deformer->deformerCount);
  EXPECT_TRUE(atRest());
  // After both ripples the count is 2. The first reset lands at 1.25 s and leaves 1; the second,
  // begun 0.3 s later, has landed 18 frames on and leaves 0.
  EXPECT_EQ(counts, (std::vector<int>{1, 2, 1, 0}));
}

// A bumpy grid in the xy plane, `side` vertices a row, two triangles a cell; normals as computed.
std::shared_ptr<engine::Mesh> GridMesh(int side) {
  auto mesh = std::make_shared<engine::Mesh>("grid");
  std::vector<Vec3> v;
  std::vector<int> tris;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      // Heights run from 0 to 0.04 in steps of 0.01; x = 1, y = 0 gives 7 % 5 = 2, so 0.02. The
      // uneven surface gives neighbouring triangles different normals, so that a triangle left out
      // or added in the wrong order can show up.
      const float bump = 0.01f * static_cast<float>((x * 7 + y * 3) % 5);
      v.push_back({0.1f * static_cast<float>(x), 0.1f * static_cast<float>(y), bump});
    }
  for (int y = 0; y + 1 < side; ++y)
    for (int x = 0; x + 1 < side; ++x) {
      const int i = y * side + x;
      // Each cell is cut along the diagonal from i + 1 to i + side. With 9 a row, cell 0 gives 0,
      // 1, 9 and 1, 10, 9.
      tris.insert(tris.end(), {i, i + 1, i + side, i + 1, i + side + 1, i + side});
    }
  tris.insert(tris.end(), {0, 0, side});  // a degenerate one: its corner counts it twice
  mesh->SetVertices(v);
  mesh->SetTriangles(tris);
  mesh->RecalculateNormals();
  return mesh;
}

// The ripple worked over the whole mesh, every vertex and every normal each frame.
struct WholeMeshRipple {
  std::vector<Vec3> original;
  engine::Mesh mesh;
  double start = 0.0;
  // Counted up by the test beside the deformer's own count, and not lowered by resets; Rest is
  // called instead.
  int count = 0;

  // Takes the given mesh as the rest shape, so it must be built before the first ripple moves
  // anything.
  explicit WholeMeshRipple(const engine::Mesh& rest) : original(rest.Vertices()), mesh(rest) {}

  // Directions and amplitudes are read from the deformer itself, so this checks the motion and the
  // normals but not how the amplitudes were found.
  void Animate(const MeshDeformer& d, double now) {
    if (count <= 0) return;
    const float e = static_cast<float>(now - start);
    const float decay = std::pow(0.5f, e / MeshDeformer::AmpDamping_HalfLife);
    const float wave = std::sin(e * 2.0f * engine::math::kPi * MeshDeformer::frequency);
    std::vector<Vec3> v(original.size());
    // The grouping matters: amplitude times decay first, then times the wave. Another grouping can
    // round differently and break the exact comparison.
    for (std::size_t i = 0; i < v.size(); ++i)
      v[i] = original[i] + d.DeformDirections()[i] * ((decay * d.DeformAmplitudes()[i]) * wave);
    mesh.SetVertices(v);
    mesh.RecalculateNormals();
  }
  void Rest() {
    mesh.SetVertices(original);
    mesh.RecalculateNormals();
  }
};

// The exact comparisons run on each vector width the patch loops have on this machine: the wide
// ones and the narrower ones must give the same bits.
class MeshDeformerEveryWidth : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (GetParam() && !MeshPatchGeometry::WideVectorsAvailable()) GTEST_SKIP() << "no wide vectors here";
    // The switch is static and so shared by all deformers in the process, which is why TearDown
    // turns it back on for the tests that follow.
    MeshPatchGeometry::AllowWideVectors(GetParam());
  }
  void TearDown() override { MeshPatchGeometry::AllowWideVectors(true); }
};

// Bool yields false and true, so each TEST_P below runs once as Narrow and once as Wide.
INSTANTIATE_TEST_SUITE_P(VectorWidths, MeshDeformerEveryWidth, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Wide" : "Narrow"; });

// The deformer may skip whatever a ripple does not reach, but the result must be what recomputing
// everything gives, at each frame and again at rest.
TEST_P(MeshDeformerEveryWidth, MovingOnlyTheRippledPartGivesWhatTheWholeMeshComputationGives) {
  RippleScene s;
  Skin k = s.Add(GridMesh(9));
  s.engine.RunFrame();
  WholeMeshRipple whole(*k.deformer->DeformingMesh());
  auto compare = [&](int frame) {
    // Exactly equal, not merely close: the same operations in the same order.
    const engine::Mesh& m = *k.deformer->DeformingMesh();
    EXPECT_EQ(m.Vertices(), whole.mesh.Vertices()) << "frame " << frame;
    EXPECT_EQ(m.Normals(), whole.mesh.Normals()) << "frame " << frame;
  };
  // Starts the same ripple on both sides. The start time is overwritten each time, so the
  // reference swings all vertices by the age of the newest ripple, including those an older one
  // set moving.
  auto ripple = [&](Vec3 point, Vec3 normal, float radius) {
    k.deformer->AddDeformingForce(point, normal, 10.0f, radius);
    whole.start = s.Now();
    ++whole.count;
  };
  // A ripple, a second one half over it in another direction before the first has died down, a
  // ripple at a corner touching the degenerate triangle, then the resets that bring it to rest.
  ripple({0.3f, 0.3f, 0}, {0, 0, 1}, 0.25f);
  for (int frame = 0; frame < 60; ++frame) {
    if (frame == 12) ripple({0.5f, 0.4f, 0}, Vec3{0.3f, 0, 1}.Normalized(), 0.3f);
    if (frame == 30) ripple({0.0f, 0.05f, 0}, {0, 0, 1}, 0.15f);
    if (frame == 45) {
      // One reset for each of the three ripples; fewer would leave the count above 0.
      for (int i = 0; i < 3; ++i) k.deformer->DeactivateVertexMotion();
    }
    s.engine.RunFrame();
    whole.Animate(*k.deformer, s.Now());
    compare(frame);
  }
  EXPECT_GT(k.deformer->deformerCount, 0);
  // Frames 45 to 59 make 15 since the resets, so this reaches 91, beyond the 75 that 1.25 s takes.
  s.engine.RunFrames(76);  // past the resets' 1.25 s
  EXPECT_EQ(k.deformer->deformerCount, 0);
  whole.Rest();
  compare(-1);
}

// A hub with 13 triangles round it (one vertex with more triangles than the others, in vertex
// order they were not made in), a loose vertex in no triangle, and a sphere patch: lists of many
// lengths side by side.
std::shared_ptr<engine::Mesh> FanAndSphereMesh() {
  auto mesh = std::make_shared<engine::Mesh>(engine::MakeSphereMesh(0.5f, 12, 12));
  std::vector<Vec3> v = mesh->Vertices();
  std::vector<int> tris = mesh->Triangles();
  // The hub's index is the sphere's vertex count; the rim follows at hub + 1 to hub + 13.
  const int hub = static_cast<int>(v.size());
  v.push_back({0, 0, -0.55f});
  for (int i = 0; i < 13; ++i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / 13.0f;
    v.push_back({0.2f * std::cos(a), 0.2f * std::sin(a), -0.55f + 0.01f * static_cast<float>(i % 3)});
  }
  // The modulo closes the ring: for i = 12 the triangle is hub + 1, hub, hub + 13.
  for (int i = 0; i < 13; ++i) tris.insert(tris.end(), {hub + 1 + (i + 1) % 13, hub, hub + 1 + i});
  v.push_back({0, 0, -0.5f});  // in no triangle: its normal is (0, 1, 0)
  mesh->SetVertices(v);
  mesh->SetTriangles(tris);
  mesh->RecalculateNormals();
  return mesh;
}

TEST_P(MeshDeformerEveryWidth, AWideRippleOverVerticesOfManyTriangleCountsGivesTheWholeMeshResult) {
  RippleScene s;
  Skin k = s.Add(FanAndSphereMesh());
  s.engine.RunFrame();
  WholeMeshRipple whole(*k.deformer->DeformingMesh());
  // The impact point is exactly where the loose vertex lies, so that vertex moves the most
  // although no triangle gives it a normal. The hub and its rim are also well inside the radius,
  // together with part of the sphere.
  k.deformer->AddDeformingForce({0, 0, -0.5f}, Vec3{0.2f, 0.1f, 1}.Normalized(), 10.0f, 0.6f);
  whole.start = s.Now();
  whole.count = 1;
  for (int frame = 0; frame < 20; ++frame) {
    s.engine.RunFrame();
    whole.Animate(*k.deformer, s.Now());
    const engine::Mesh& m = *k.deformer->DeformingMesh();
    EXPECT_EQ(m.Vertices(), whole.mesh.Vertices()) << "frame " << frame;
    EXPECT_EQ(m.Normals(), whole.mesh.Normals()) << "frame " << frame;
  }
}

TEST(MeshDeformer, ARippleThatHasDiedDownLeavesTheMeshAtRestAndStopsWritingIt) {
  RippleScene s;
  Skin k = s.Add(GridMesh(5));
  s.engine.RunFrame();
  const engine::Mesh& mesh = *k.deformer->DeformingMesh();
  // Copies, because mesh refers to the live mesh that the ripple is about to change.
  const std::vector<Vec3> rest = mesh.Vertices();
  const std::vector<Vec3> restNormals = mesh.Normals();
  k.deformer->AddDeformingForce({0.2f, 0.2f, 0}, {0, 0, 1}, 10.0f, 0.3f);
  // At 0.5 s the amplitude of 10 / 450 has halved five times, to about 0.7 mm, and the sine stands
  // at a peak, so the movement is plain to see.
  s.engine.RunFrames(30);
  EXPECT_TRUE(k.deformer->Rippling());
  EXPECT_NE(mesh.Vertices(), rest);
  // Never reset: the count stays up, but after some 1.1 s the swing is below 10 micrometres.
  s.engine.RunFrames(60);
  // The count and the motion are separate: a ripple without a reset still counts after the
  // deformer has stopped moving vertices.
  EXPECT_EQ(k.deformer->deformerCount, 1);
  EXPECT_FALSE(k.deformer->Rippling());
  EXPECT_EQ(mesh.Vertices(), rest);
  EXPECT_EQ(mesh.Normals(), restNormals);
  const uint64_t version = mesh.Version();
  s.engine.RunFrames(10);
  EXPECT_EQ(mesh.Version(), version) << "nothing is written while nothing moves";
  // A new ripple starts it again.
  k.deformer->AddDeformingForce({0.2f, 0.2f, 0}, {0, 0, 1}, 10.0f, 0.3f);
  s.engine.RunFrames(3);
  EXPECT_NE(mesh.Vertices(), rest);
}

TEST(MeshDeformer, NormalsAwayFromTheRippleStayAsLoadedAndTheRestComeBackAfterIt) {
  RippleScene s;
  auto grid = GridMesh(6);
  const std::vector<Vec3> loaded(grid->VertexCount(), Vec3{0, 0, 1});  // flat-shaded as authored
  grid->SetNormals(loaded);
  Skin k = s.Add(grid);
  s.engine.RunFrame();
  const engine::Mesh& mesh = *k.deformer->DeformingMesh();
  // The radius takes in the corner and its two neighbours about 0.1 away, but not the diagonal one
  // at about 0.14.
  k.deformer->AddDeformingForce({0, 0, 0}, {0, 0, 1}, 10.0f, 0.12f);
  k.deformer->DeactivateVertexMotion();
  s.engine.RunFrames(5);
  const int far = 5 * 6 + 5;  // the opposite corner
  EXPECT_EQ(mesh.Normals()[far], (Vec3{0, 0, 1}));
  EXPECT_NE(mesh.Normals()[0], (Vec3{0, 0, 1})) << "a moved vertex takes its triangles' normal";
  // 85 frames since the reset are about 1.42 s, past the 1.25 s it needs.
  s.engine.RunFrames(80);
  EXPECT_EQ(k.deformer->deformerCount, 0);
  // The flat normals that were loaded come back. Recalculating them from the bumpy grid would give
  // tilted ones and fail here.
  EXPECT_EQ(mesh.Normals(), loaded);
  const auto rest = k.deformer->OriginalVertices();
  EXPECT_EQ(mesh.Vertices(), std::vector<Vec3>(rest.begin(), rest.end()));
}

TEST(MeshDeformer, ScaledNodeTakesRadiusAndAmplitudeInItsOwnUnits) {
  RippleScene s;
  // Scaled by 2 and moved: a world radius of 1 is 0.5 local, an amplitude of 10 is 5.
  Skin k = s.Add(LineMesh({0.0f, 0.25f, 0.5f}), {3, 0, 0}, {2, 2, 2});
  s.engine.RunFrame();
  // Point and radius are given in world units. The node stands at x = 3, so this hits its local
  // origin, vertex 0.
  k.deformer->AddDeformingForce({3, 0, 0}, {0, 0, 1}, 10.0f, 1.0f);
  const auto amp = k.deformer->DeformAmplitudes();
  EXPECT_NEAR(amp[0], 5.0f / 450.0f, 1e-7f);
  // Local 0.25 is 0.5 in the world, half the radius, hence the factor 0.5. Local 0.5 lies exactly
  // on the edge and gets 0.
  EXPECT_NEAR(amp[1], 5.0f / 450.0f * 0.5f, 1e-7f);
  EXPECT_NEAR(amp[2], 0.0f, 1e-7f);
}

TEST(MeshDeformer, AResetWithoutARippleNeverTakesTheCountBelowZero) {
  RippleScene s;
  Skin k = s.Add(LineMesh({0.0f, 0.5f}));
  s.engine.RunFrame();
  k.deformer->DeactivateVertexMotion();
  k.deformer->DeactivateVertexMotion();
  // 80 frames are about 1.33 s, so both resets have run out. Without a floor they would leave -2,
  // and the next ripple would bring the count to only -1.
  s.engine.RunFrames(80);
  EXPECT_EQ(k.deformer->deformerCount, 0);
  // So the next ripple animates at once.
  k.deformer->AddDeformingForce({0, 0, 0}, {0, 0, 1}, 10.0f, 1.0f);
  EXPECT_EQ(k.deformer->deformerCount, 1);
  s.engine.RunFrames(3);
  EXPECT_NE(k.deformer->DeformingMesh()->Vertices()[0], (Vec3{0, 0, 0}));
}

TEST(MeshDeformer, EnemiesSharingAMeshRippleIndependently) {
  RippleScene s;
  auto shared = LineMesh({0.0f, 0.5f});
  Skin a = s.Add(shared);
  Skin b = s.Add(shared);
  s.engine.RunFrame();
  // Each deformer swaps in a mesh of its own, so a ripple on one enemy shows neither on the other
  // nor on the source mesh.
  EXPECT_NE(a.renderer->SharedMesh(), shared);
  EXPECT_NE(a.renderer->SharedMesh(), b.renderer->SharedMesh());
  a.deformer->AddDeformingForce({0, 0, 0}, {0, 0, 1}, 10.0f, 1.0f);
  // After 6 frames, 0.1 s, the first swing is at its peak. At 12 frames the sine crosses zero and
  // the moved vertex would look almost at rest.
  s.engine.RunFrames(6);
  EXPECT_NE(a.renderer->SharedMesh()->Vertices()[0], (Vec3{0, 0, 0}));
  EXPECT_EQ(b.renderer->SharedMesh()->Vertices()[0], (Vec3{0, 0, 0}));
  EXPECT_EQ(shared->Vertices()[0], (Vec3{0, 0, 0}));
}

TEST(MeshDeformer, RegistersTheActiveCollidersOfItsCharacterWhenGivenNone) {
  RippleScene s;
  engine::SceneObject& other = s.engine.CreateObject("other");
  auto& foreign = other.AddComponent<engine::SphereCollider>();
  Skin k = s.Add(LineMesh({0.0f}));
  auto& rootCollider = k.root->AddComponent<engine::SphereCollider>();
  engine::SceneObject& hand = s.engine.CreateObject("Hand", &k.root->Node());
  auto& handCollider = hand.AddComponent<engine::SphereCollider>();
  engine::SceneObject& hidden = s.engine.CreateObject("Hidden", &k.root->Node());
  auto& hiddenCollider = hidden.AddComponent<engine::SphereCollider>();
  // Two ways for a collider to be out of use: here its object is inactive, and below the component
  // itself is disabled.
  hidden.SetActive(false);
  engine::SceneObject& off = s.engine.CreateObject("Off", &k.root->Node());
  auto& offCollider = off.AddComponent<engine::SphereCollider>();
  offCollider.SetEnabled(false);
  // The colliders are collected in this first frame, so they must exist and have their final state
  // before it.
  s.engine.RunFrame();
  // The root collider counts too, although the deformer sits on a child: the search covers the
  // whole character, not just what lies below the body.
  EXPECT_EQ(s.punch->FindDeformer(&rootCollider), k.deformer);
  EXPECT_EQ(s.punch->FindDeformer(&handCollider), k.deformer);
  EXPECT_EQ(s.punch->FindDeformer(&hiddenCollider), nullptr);
  EXPECT_EQ(s.punch->FindDeformer(&offCollider), nullptr);
  EXPECT_EQ(s.punch->FindDeformer(&foreign), nullptr);
  EXPECT_EQ(k.deformer->myColliders.size(), 2u);
}

TEST(MeshDeformer, AColliderClaimedTwiceStaysWithTheFirstAndTheSecondStillSetsUp) {
  RippleScene s;
  engine::LogCapture log;
  engine::SceneObject& parts = s.engine.CreateObject("parts");
  auto& c1 = parts.AddComponent<engine::SphereCollider>();
  auto& c2 = s.engine.CreateObject("shared").AddComponent<engine::SphereCollider>();
  auto& c3 = s.engine.CreateObject("own").AddComponent<engine::SphereCollider>();
  Skin a = s.Add(LineMesh({0.0f, 0.5f}));
  Skin b = s.Add(LineMesh({0.0f, 0.5f}));
  a.deformer->myColliders = {&c1, &c2};
  // c2 is in both lists. The first enemy sets up first and keeps it.
  b.deformer->myColliders = {&c2, &c3};
  s.engine.RunFrame();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "already belongs to another deformer"));
  EXPECT_EQ(s.punch->FindDeformer(&c1), a.deformer);
  EXPECT_EQ(s.punch->FindDeformer(&c2), a.deformer);
  // The refused c2 comes before c3 in the list, so this shows that the second deformer carried on
  // after the error. The lines below check that its mesh was prepared as well.
  EXPECT_EQ(s.punch->FindDeformer(&c3), b.deformer);
  ASSERT_NE(b.deformer->DeformingMesh(), nullptr);
  EXPECT_EQ(b.deformer->OriginalVertices().size(), 3u);  // with the apex
  b.deformer->AddDeformingForce({0, 0, 0}, {0, 0, 1}, 10.0f, 1.0f);
  s.engine.RunFrames(6);
  EXPECT_NE(b.deformer->DeformingMesh()->Vertices()[0], (Vec3{0, 0, 0}));
}

}  // namespace
