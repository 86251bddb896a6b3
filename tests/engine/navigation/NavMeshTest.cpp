/*
 * Builds navigation meshes from small hand-made levels and checks what their queries give back:
 * nearest walkable positions, paths, raycasts and the triangle list. BuildOrFail records a failed
 * build but still returns null, so tests that use it assert on the pointer before the first query.
 * Margins for walls and borders come from the mesh's own Settings, because the walkable area is
 * shrunk by the agent radius and rounded to cells. The refusal test calls NavMesh::Build directly,
 * since there a null mesh is the wanted result.
 */
#include "engine/navigation/NavMesh.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/navigation/NavGeometry.h"
#include "tests/engine/navigation/NavTestLevels.h"

namespace engine {
namespace {

using navtest::BuildOrFail;
using navtest::kWallHalfX;
using navtest::kWallHalfZ;

// True when the segment a-b passes through the rectangle |x| < hx, |z| < hz (on the ground).
bool CrossesBox(Vec3 a, Vec3 b, float hx, float hz) {
  // Both ends are sampled, 201 points in all. A 10 unit segment is tested every 0.05 units, well
  // below the wall's thickness of 0.5. A point exactly on the rectangle's edge counts as outside.
  for (int i = 0; i <= 200; ++i) {
    const Vec3 p = Vec3::LerpUnclamped(a, b, static_cast<float>(i) / 200.0f);
    if (std::fabs(p.x) < hx && std::fabs(p.z) < hz) return true;
  }
  return false;
}

struct HeightCase {
  const char* name;
  NavGeometry geometry;
  std::vector<Vec3> probes;  // points with the true floor height
  // Only the last case overrides this. The other four have floor heights that must come back
  // almost exactly.
  float tolerance = 1e-3f;
};

std::vector<HeightCase> HeightCases() {
  std::vector<HeightCase> cases;
  cases.push_back({"floor at 0", navtest::Floor(0.0f), {{0, 0, 0}, {3.3f, 0, -2.1f}, {-7.7f, 0, 8.9f}}});
  cases.push_back({"floor at 0.5", navtest::Floor(0.5f), {{0, 0.5f, 0}, {4.1f, 0.5f, 6.2f}, {-9.2f, 0.5f, -9.2f}}});
  cases.push_back({"floor at -3.217", navtest::Floor(-3.217f), {{1.5f, -3.217f, 1.5f}, {-6, -3.217f, 2}}});
  NavGeometry stage = navtest::Floor(0.0f);
  // AddBox takes a centre and half extents, so the top lies at 0.25 + 0.25 = 0.5 and the stage
  // covers x and z from 2 to 8. Probes on the stage must stay inside that square, less the border
  // lost to the agent radius.
  stage.AddBox({5.0f, 0.25f, 5.0f}, {3.0f, 0.25f, 3.0f}, /*walkableTop=*/true);
  cases.push_back(
      {"floor at 0 with a stage at 0.5", stage, {{-5, 0, -5}, {5, 0.5f, 5}, {6.5f, 0.5f, 3.9f}, {-2, 0, 6}}});
  // Off the cell-height grid: within half a cell height.
  NavGeometry oddStage = navtest::Floor(0.0f);
  // The top is at 0.2565 + 0.2565 = 0.513, hence the wider tolerance of 0.01 in this case.
  oddStage.AddBox({5.0f, 0.2565f, 5.0f}, {3.0f, 0.2565f, 3.0f}, /*walkableTop=*/true);
  cases.push_back({"floor at 0 with a stage at 0.513", oddStage, {{5, 0.513f, 5}, {-5, 0, -5}}, 0.01f});
  return cases;
}

TEST(NavMeshTest, HeightsOnFlatFloorsAreExact) {
  for (const HeightCase& c : HeightCases()) {
    SCOPED_TRACE(c.name);
    auto mesh = BuildOrFail(c.geometry);
    // Leaves the whole test, not just this case, so later cases do not run after a failed build.
    ASSERT_NE(mesh, nullptr);
    for (const Vec3& probe : c.probes) {
      // The query point is lifted 0.3 above the floor, so a result that merely echoed the input
      // height would fail. The reach of 1 still covers the lift.
      const auto sampled = mesh->SamplePosition(probe + Vec3{0.0f, 0.3f, 0.0f}, 1.0f);
      ASSERT_TRUE(sampled.has_value()) << probe.x << " " << probe.z;
      EXPECT_NEAR(sampled->x, probe.x, 1e-4f);
      EXPECT_NEAR(sampled->y, probe.y, c.tolerance);
      EXPECT_NEAR(sampled->z, probe.z, 1e-4f);
    }
  }
}

TEST(NavMeshTest, SamplePositionKeepsToTheWalkableAreaAndItsReach) {
  auto mesh = BuildOrFail(navtest::FloorWithWall());
  ASSERT_NE(mesh, nullptr);
  const float radius = mesh->Settings().agentRadius;

  // Inside the wall: pushed out to one side, by at least the agent radius (less a cell).
  const auto outOfWall = mesh->SamplePosition({0.0f, 0.0f, 1.0f}, 2.0f);
  ASSERT_TRUE(outOfWall.has_value());
  // Either side will do, as the query starts at x 0. The wall's end at z 4 is 3 units away, out of
  // the reach of 2, so only the long sides can answer.
  EXPECT_GE(std::fabs(outOfWall->x), kWallHalfX + radius - mesh->Settings().cellSize);

  // Beyond the floor's edge, the border is pulled in by the radius as well.
  const auto pastEdge = mesh->SamplePosition({12.0f, 0.0f, 0.0f}, 3.0f);
  ASSERT_TRUE(pastEdge.has_value());
  EXPECT_LE(pastEdge->x, 10.0f - radius + mesh->Settings().cellSize);

  // A reach of 1 from x 12 ends at 11, short of the floor's edge at 10. The next query hangs 5
  // above the floor with a reach of 2.
  EXPECT_FALSE(mesh->SamplePosition({12.0f, 0.0f, 0.0f}, 1.0f).has_value());
  EXPECT_FALSE(mesh->SamplePosition({0.0f, 5.0f, 5.0f}, 2.0f).has_value());
}

TEST(NavMeshTest, PathGoesAroundTheWall) {
  auto mesh = BuildOrFail(navtest::FloorWithWall());
  ASSERT_NE(mesh, nullptr);
  const Vec3 start{-5.0f, 0.0f, 0.0f};
  const Vec3 end{5.0f, 0.0f, 0.0f};
  const NavPath path = mesh->FindPath(start, end);
  ASSERT_TRUE(path.complete);
  // Both ends are part of the corners, and the straight line is blocked, so at least one corner
  // must lie between them.
  ASSERT_GE(path.corners.size(), 3u);
  EXPECT_EQ(path.corners.front(), start);
  EXPECT_EQ(path.corners.back(), end);
  // Clearance is the agent radius along the wall's sides; Recast cuts convex corners closer.
  const float radius = mesh->Settings().agentRadius * 0.5f;
  for (size_t i = 1; i < path.corners.size(); ++i)
    EXPECT_FALSE(CrossesBox(path.corners[i - 1], path.corners[i], kWallHalfX + radius, kWallHalfZ + radius))
        << "segment " << i;
  // Around the end of the wall: at least to z = ±4 and back.
  const float detour = 2.0f * std::hypot(5.0f, kWallHalfZ);
  // 2 * hypot(5, 4) is about 12.81, against 10 for the straight line through the wall. The extra
  // unit leaves room for the clearance kept around the wall's end.
  EXPECT_GE(path.Length(), detour);
  EXPECT_LE(path.Length(), detour + 1.0f);
}

TEST(NavMeshTest, PathToAnUnreachablePointStopsAtTheNearestReachableOne) {
  auto mesh = BuildOrFail(navtest::TwoIslands());
  ASSERT_NE(mesh, nullptr);
  const NavPath path = mesh->FindPath({-5.0f, 0.0f, 2.0f}, {5.0f, 0.0f, 2.0f});
  ASSERT_FALSE(path.corners.empty());
  EXPECT_FALSE(path.complete);
  const Vec3 last = path.corners.back();
  // The left island ends at x -1 and its walkable border lies one agent radius further in. The
  // path should stop there, straight across from the target at z 2.
  EXPECT_NEAR(last.x, -1.0f - mesh->Settings().agentRadius, mesh->Settings().cellSize * 1.5f);
  EXPECT_NEAR(last.z, 2.0f, 0.2f);

  NavPath offMesh;
  // An end point far from any floor, 20 units past the edge and 10 up, is a failure without
  // corners. An end on the other island still gives a partial path.
  EXPECT_FALSE(mesh->FindPath({-5.0f, 0.0f, 2.0f}, {0.0f, 10.0f, 30.0f}, offMesh));
  EXPECT_TRUE(offMesh.corners.empty());
}

TEST(NavMeshTest, RaycastStopsAtTheWall) {
  auto mesh = BuildOrFail(navtest::FloorWithWall());
  ASSERT_NE(mesh, nullptr);
  const auto blocked = mesh->Raycast({-5.0f, 0.0f, 1.0f}, {5.0f, 0.0f, 1.0f});
  ASSERT_TRUE(blocked.has_value());
  EXPECT_TRUE(blocked->hit);
  EXPECT_NEAR(blocked->position.x, -kWallHalfX - mesh->Settings().agentRadius, mesh->Settings().cellSize * 1.5f);
  EXPECT_NEAR(blocked->position.y, 0.0f, 1e-3f);
  // The normal points back towards the start, against the ray's +x direction.
  EXPECT_LT(blocked->normal.x, -0.9f);

  const auto clear = mesh->Raycast({-5.0f, 0.0f, 6.0f}, {5.0f, 0.0f, 6.0f});
  // A ray that meets nothing still returns a result. Only the hit flag and a fraction of 1 tell it
  // from a blocked one.
  ASSERT_TRUE(clear.has_value());
  EXPECT_FALSE(clear->hit);
  EXPECT_FLOAT_EQ(clear->fraction, 1.0f);
  EXPECT_NEAR(clear->position.x, 5.0f, 1e-4f);
}

TEST(NavMeshTest, EitherWindingWalksAndUnflaggedTrianglesDoNot) {
  // The same floor listed clockwise and counter-clockwise seen from above.
  NavGeometry reversed;
  reversed.AddQuad({-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}, true);
  auto mesh = BuildOrFail(reversed);
  ASSERT_NE(mesh, nullptr);
  EXPECT_TRUE(mesh->SamplePosition({0, 0, 0}, 0.5f).has_value());

  // A floor flagged as an obstacle carries nothing; a walkable one beside it still does.
  NavGeometry mixed;
  mixed.AddQuad({-10, 0, -10}, {-10, 0, 10}, {0, 0, 10}, {0, 0, -10}, false);
  // The walkable floor starts at x 2, so the query at x -5 below is 7 units from it and cannot
  // reach it by accident.
  mixed.AddFloor(2.0f, -10.0f, 10.0f, 10.0f, 0.0f);
  auto mixedMesh = BuildOrFail(mixed);
  ASSERT_NE(mixedMesh, nullptr);
  EXPECT_FALSE(mixedMesh->SamplePosition({-5, 0, 0}, 1.0f).has_value());
  EXPECT_TRUE(mixedMesh->SamplePosition({6, 0, 0}, 1.0f).has_value());
}

TEST(NavMeshTest, SlopesSteeperThanTheLimitAreNotWalkable) {
  NavGeometry g;
  g.AddFloor(-10.0f, -10.0f, 0.0f, 10.0f, 0.0f);
  // 60 degree ramp beside the floor.
  const float rise = 10.0f * std::tan(60.0f * math::kDegToRad);
  // The ramp is flagged walkable, so only its slope can exclude it. It climbs to about 17.3, which
  // puts the query at its middle near 8.7, far from the flat floor.
  g.AddQuad({0, 0, -10}, {0, 0, 10}, {10, rise, 10}, {10, rise, -10}, true);
  auto mesh = BuildOrFail(g);
  ASSERT_NE(mesh, nullptr);
  EXPECT_FALSE(mesh->SamplePosition({5.0f, rise * 0.5f, 0.0f}, 0.5f).has_value());
  EXPECT_TRUE(mesh->SamplePosition({-5.0f, 0.0f, 0.0f}, 0.5f).has_value());
}

TEST(NavMeshTest, BuildRefusesUnusableInputWithAReason) {
  const NavGeometry floor = navtest::Floor();
  const NavMeshInput good = floor.Input();
  const std::vector<int> badIndex{0, 1, 99};
  const std::vector<int> twoIndices{0, 1};
  const std::vector<std::uint8_t> oneFlag{1};
  NavGeometry wallOnly;
  // An upright quad flagged walkable: the input is well formed, yet it offers no surface to stand
  // on.
  wallOnly.AddQuad({0, 0, -5}, {0, 3, -5}, {0, 3, 5}, {0, 0, 5}, true);

  struct Case {
    const char* name;
    NavMeshInput input;
    NavMeshBuildSettings settings;
  };
  NavMeshBuildSettings zeroCell;
  zeroCell.cellSize = 0.0f;
  NavMeshBuildSettings flatSlope;
  flatSlope.agentMaxSlope = 90.0f;
  NavMeshBuildSettings tinyCellHeight;
  tinyCellHeight.cellHeight = 0.001f;
  NavMeshBuildSettings tinyCells;
  // A 20 unit floor at this cell size would need 20,000 cells a side.
  tinyCells.cellSize = 0.001f;
  const Case cases[] = {
      {"no triangles", {good.vertices, {}, {}}, {}},
      {"index count not a multiple of 3", {good.vertices, twoIndices, {}}, {}},
      {"index out of range", {good.vertices, badIndex, {}}, {}},
      {"flags not one per triangle", {good.vertices, good.indices, oneFlag}, {}},
      {"zero cell size", good, zeroCell},
      {"slope limit of 90 degrees", good, flatSlope},
      {"agent taller than 255 cell heights", good, tinyCellHeight},
      {"grid too large", good, tinyCells},
      {"nothing walkable", wallOnly.Input(), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared inside the loop so that a message from an earlier case cannot satisfy the check
    // below.
    std::string error;
    EXPECT_EQ(NavMesh::Build(c.input, c.settings, &error), nullptr);
    EXPECT_FALSE(error.empty());
  }
}

TEST(NavMeshTest, TrianglesCoverTheWalkableSurface) {
  auto mesh = BuildOrFail(navtest::Floor(0.5f));
  ASSERT_NE(mesh, nullptr);
  std::vector<Vec3> triangles;
  mesh->Triangles(triangles);
  ASSERT_FALSE(triangles.empty());
  ASSERT_EQ(triangles.size() % 3, 0u);
  float area = 0.0f;
  for (size_t i = 0; i < triangles.size(); i += 3) {
    EXPECT_NEAR(triangles[i].y, 0.5f, 1e-3f);
    // The cross product of two edges is twice the triangle's area. The list is unindexed, three
    // points in a row for each triangle.
    area += 0.5f * Vec3::Cross(triangles[i + 1] - triangles[i], triangles[i + 2] - triangles[i]).Magnitude();
  }
  // The floor less a border of the agent radius.
  const float side = 20.0f - 2.0f * mesh->Settings().agentRadius;
  // The allowed error is a strip one cell wide along all four sides.
  EXPECT_NEAR(area, side * side, side * 4.0f * mesh->Settings().cellSize);
}

}  // namespace
}  // namespace engine
