#pragma once
// A navigation mesh of the walkable surfaces of a level, built once at load from its triangles,
// and the queries made on it. Built as a single tile; heights on flat floors are exact.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/navigation/NavMeshBuildSettings.h"
#include "engine/navigation/NavMeshInput.h"
#include "engine/navigation/NavPath.h"

class dtNavMesh;

namespace engine {

class NavMesh {
 public:
  // Returns null and fills *error (when given) if the input or settings are unusable or the
  // geometry holds no walkable area.
  static std::unique_ptr<NavMesh> Build(const NavMeshInput& input, const NavMeshBuildSettings& settings,
                                        std::string* error = nullptr);
  ~NavMesh();
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;

  const NavMeshBuildSettings& Settings() const { return settings_; }
  int PolygonCount() const;

  // The point of the mesh nearest to point, if one lies within maxDistance of it.
  std::optional<Vec3> SamplePosition(Vec3 point, float maxDistance) const;

  // The route from start to end, each first moved onto the mesh (within snapDistance). False,
  // with an empty path, when either is off the mesh.
  bool FindPath(Vec3 start, Vec3 end, NavPath& path, float snapDistance = 2.0f) const;
  NavPath FindPath(Vec3 start, Vec3 end, float snapDistance = 2.0f) const;

  // Walks straight from start (moved onto the mesh) towards end over the mesh surface. Empty when
  // start is off the mesh.
  std::optional<NavRaycastHit> Raycast(Vec3 start, Vec3 end, float snapDistance = 2.0f) const;

  // The mesh's surface as a triangle list (three points per triangle), for drawing it.
  void Triangles(std::vector<Vec3>& out) const;

  // The underlying Detour mesh, for tools and for measuring against Detour itself.
  dtNavMesh* DetourMesh() const;

 private:
  friend class NavCrowd;
  struct Detour;  // the Detour objects and query scratch; see NavMeshDetour.h

  explicit NavMesh(std::unique_ptr<Detour> detour, const NavMeshBuildSettings& settings);

  std::unique_ptr<Detour> detour_;
  NavMeshBuildSettings settings_;
};

}  // namespace engine
