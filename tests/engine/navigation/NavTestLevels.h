#pragma once
// Small levels for the navigation tests.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/navigation/NavGeometry.h"
#include "engine/navigation/NavMesh.h"

namespace engine::navtest {

// A 20 × 20 floor centred on the origin at height y.
inline NavGeometry Floor(float y = 0.0f) {
  NavGeometry g;
  g.AddFloor(-10.0f, -10.0f, 10.0f, 10.0f, y);
  return g;
}

// The floor with a wall across its middle: x in [-0.25, 0.25], z in [-4, 4], 2 high.
inline constexpr float kWallHalfX = 0.25f;
inline constexpr float kWallHalfZ = 4.0f;
inline NavGeometry FloorWithWall() {
  NavGeometry g = Floor();
  g.AddBox({0.0f, 1.0f, 0.0f}, {kWallHalfX, 1.0f, kWallHalfZ});
  return g;
}

// Two floors with a gap between them: x in [-10, -1] and [1, 10].
inline NavGeometry TwoIslands() {
  NavGeometry g;
  g.AddFloor(-10.0f, -10.0f, -1.0f, 10.0f, 0.0f);
  g.AddFloor(1.0f, -10.0f, 10.0f, 10.0f, 0.0f);
  return g;
}

inline std::unique_ptr<NavMesh> BuildOrFail(const NavGeometry& geometry, const NavMeshBuildSettings& settings = {}) {
  std::string error;
  auto mesh = NavMesh::Build(geometry.Input(), settings, &error);
  EXPECT_NE(mesh, nullptr) << error;
  return mesh;
}

}  // namespace engine::navtest
