#pragma once
// The Detour side of a NavMesh, shared by the mesh's queries and the crowd. Not for use outside
// engine/navigation.

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <array>
#include <optional>

#include "engine/math/Vec3.h"
#include "engine/navigation/NavMesh.h"

namespace engine {

struct NavMesh::Detour {
  static constexpr int kMaxPathPolygons = 1024;
  static constexpr int kQueryNodes = 4096;

  Detour() = default;
  ~Detour();
  Detour(const Detour&) = delete;
  Detour& operator=(const Detour&) = delete;

  struct Nearest {
    dtPolyRef ref = 0;
    Vec3 point;
  };
  // The polygon nearest to point within a box of half size extents in each axis.
  std::optional<Nearest> NearestPolygon(Vec3 point, Vec3 extents) const;
  // The same, and the nearest point lies within distance of point.
  std::optional<Nearest> NearestPolygon(Vec3 point, float distance) const;
  // The polygon corridor between two points on the mesh, left in corridor/corridorCount.
  // False when no step of it could be found.
  bool FindCorridor(dtPolyRef startRef, Vec3 start, dtPolyRef endRef, Vec3 end) const;
  // Turns the corridor found last into corners, left in corners/cornerCount; false if that fails.
  bool StraightenCorridor(Vec3 start, Vec3 end, dtPolyRef endRef, int& cornerCount) const;
  float PathLength(dtPolyRef startRef, Vec3 start, dtPolyRef endRef, Vec3 end) const;

  dtNavMesh* mesh = nullptr;
  dtNavMeshQuery* query = nullptr;
  dtQueryFilter filter;
  // Scratch for queries, so that none allocates after the build.
  mutable std::array<dtPolyRef, kMaxPathPolygons> corridor{};
  mutable int corridorCount = 0;
  mutable std::array<float, kMaxPathPolygons * 3> corners{};
};

inline const float* ToDetour(const Vec3& v) { return &v.x; }
inline float* ToDetour(Vec3& v) { return &v.x; }

}  // namespace engine
