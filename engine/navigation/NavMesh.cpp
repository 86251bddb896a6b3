/*
 * Answers point, path and ray queries by first snapping the caller's points to mesh polygons and
 * then passing the polygon references to Detour. A path takes two steps: FindCorridor finds the
 * chain of polygons, and StraightenCorridor pulls it into corner points. Both steps leave their
 * results in scratch buffers in the Detour struct, which Raycast also writes to. The buffers are
 * mutable, so these queries change shared state although they are const: copy results out before
 * the next query, and do not run two at once on one mesh.
 */
#include "engine/navigation/NavMesh.h"

#include <DetourCommon.h>

#include <cfloat>
#include <type_traits>

#include "engine/navigation/NavMeshDetour.h"

namespace engine {

// ToDetour passes the address of x alone, and Detour reads and writes y and z behind it.
static_assert(sizeof(Vec3) == 3 * sizeof(float) && std::is_standard_layout_v<Vec3>,
              "Vec3 is passed to Detour as three floats");

// The query holds a pointer to the mesh, so it goes first. Either pointer may still be null when
// Build gives up half-way, which both free functions accept.
NavMesh::Detour::~Detour() {
  dtFreeNavMeshQuery(query);
  dtFreeNavMesh(mesh);
}

std::optional<NavMesh::Detour::Nearest> NavMesh::Detour::NearestPolygon(Vec3 point, Vec3 extents) const {
  Nearest nearest;
  const dtStatus status =
      query->findNearestPoly(ToDetour(point), ToDetour(extents), &filter, &nearest.ref, ToDetour(nearest.point));
  // Detour reports success with a zero reference when the box holds no polygon, so the status
  // alone does not prove a hit.
  if (dtStatusFailed(status) || nearest.ref == 0) return std::nullopt;
  return nearest;
}

std::optional<NavMesh::Detour::Nearest> NavMesh::Detour::NearestPolygon(Vec3 point, float distance) const {
  // Written as a negated comparison so that NaN is refused along with negative distances.
  if (!(distance >= 0.0f)) return std::nullopt;
  auto nearest = NearestPolygon(point, Vec3{distance, distance, distance});
  // The search box reaches beyond the sphere at its corners. With distance 2, a nearest point
  // offset by (1.5, 0, 1.5) is inside the box, but its squared distance 4.5 exceeds 4 and it is
  // refused.
  if (!nearest || (nearest->point - point).SqrMagnitude() > distance * distance) return std::nullopt;
  return nearest;
}

bool NavMesh::Detour::FindCorridor(dtPolyRef startRef, Vec3 start, dtPolyRef endRef, Vec3 end) const {
  corridorCount = 0;
  const dtStatus status = query->findPath(startRef, endRef, ToDetour(start), ToDetour(end), &filter,
                                          corridor.data(), &corridorCount, kMaxPathPolygons);
  // A partial result is not a failure in Detour: when the end cannot be reached, the corridor
  // leads to the polygon nearest to it. Callers that care must compare the last polygon with
  // endRef.
  return !dtStatusFailed(status) && corridorCount > 0;
}

bool NavMesh::Detour::StraightenCorridor(Vec3 start, Vec3 end, dtPolyRef endRef, int& cornerCount) const {
  cornerCount = 0;
  // A partial corridor ends short of end: aim at the nearest point of its last polygon instead.
  Vec3 target = end;
  // Needs a corridor of at least one polygon, so FindCorridor must have returned true just before.
  if (corridor[corridorCount - 1] != endRef) {
    Vec3 closest;
    if (dtStatusSucceed(query->closestPointOnPoly(corridor[corridorCount - 1], ToDetour(end), ToDetour(closest),
                                                  nullptr)))
      target = closest;
  }
  const dtStatus status = query->findStraightPath(ToDetour(start), ToDetour(target), corridor.data(), corridorCount,
                                                  corners.data(), nullptr, nullptr, &cornerCount, kMaxPathPolygons);
  return !dtStatusFailed(status) && cornerCount > 0;
}

// Sums the segments between corners, so corners (0,0,0), (3,0,0), (3,0,4) give 3 + 4 = 7. Without
// a path it falls back to the straight distance; with a partial corridor it measures as far as the
// corridor gets.
float NavMesh::Detour::PathLength(dtPolyRef startRef, Vec3 start, dtPolyRef endRef, Vec3 end) const {
  int cornerCount = 0;
  if (!FindCorridor(startRef, start, endRef, end) || !StraightenCorridor(start, end, endRef, cornerCount))
    return Vec3::Distance(start, end);
  float length = 0.0f;
  for (int i = 1; i < cornerCount; ++i) length += dtVdist(&corners[(i - 1) * 3], &corners[i * 3]);
  return length;
}

NavMesh::NavMesh(std::unique_ptr<Detour> detour, const NavMeshBuildSettings& settings)
    : detour_(std::move(detour)), settings_(settings) {}

NavMesh::~NavMesh() = default;

int NavMesh::PolygonCount() const {
  const dtNavMesh& mesh = *detour_->mesh;
  int count = 0;
  // getMaxTiles counts slots, not loaded tiles; an empty slot has no header.
  for (int i = 0; i < mesh.getMaxTiles(); ++i) {
    const dtMeshTile* tile = mesh.getTile(i);
    if (tile && tile->header) count += tile->header->polyCount;
  }
  return count;
}

dtNavMesh* NavMesh::DetourMesh() const { return detour_->mesh; }

std::optional<Vec3> NavMesh::SamplePosition(Vec3 point, float maxDistance) const {
  const auto nearest = detour_->NearestPolygon(point, maxDistance);
  if (!nearest) return std::nullopt;
  return nearest->point;
}

bool NavMesh::FindPath(Vec3 start, Vec3 end, NavPath& path, float snapDistance) const {
  // Reset up front so that every early return leaves an empty, incomplete path, even when the
  // caller reuses one.
  path.corners.clear();
  path.complete = false;
  const auto from = detour_->NearestPolygon(start, snapDistance);
  const auto to = detour_->NearestPolygon(end, snapDistance);
  if (!from || !to) return false;
  int cornerCount = 0;
  if (!detour_->FindCorridor(from->ref, from->point, to->ref, to->point) ||
      !detour_->StraightenCorridor(from->point, to->point, to->ref, cornerCount))
    return false;
  // A partial path still returns true, with complete left false, so callers that must arrive have
  // to test both.
  path.complete = detour_->corridor[detour_->corridorCount - 1] == to->ref;
  path.corners.reserve(static_cast<size_t>(cornerCount));
  for (int i = 0; i < cornerCount; ++i) {
    const float* c = &detour_->corners[i * 3];
    path.corners.push_back({c[0], c[1], c[2]});
  }
  // The last corner is the end itself; keep it exact rather than as rebuilt by the string pull.
  if (path.complete) path.corners.back() = to->point;
  return true;
}

// The result of the other overload is dropped here; failure shows as a path without corners.
NavPath NavMesh::FindPath(Vec3 start, Vec3 end, float snapDistance) const {
  NavPath path;
  FindPath(start, end, path, snapDistance);
  return path;
}

std::optional<NavRaycastHit> NavMesh::Raycast(Vec3 start, Vec3 end, float snapDistance) const {
  const auto from = detour_->NearestPolygon(start, snapDistance);
  if (!from) return std::nullopt;
  float t = 0.0f;
  Vec3 normal;
  int visited = 0;
  // The end is not snapped to the mesh, unlike in FindPath. The visited polygons go into the
  // corridor buffer without updating corridorCount, so a corridor found earlier is no longer
  // usable.
  const dtStatus status = detour_->query->raycast(from->ref, ToDetour(from->point), ToDetour(end), &detour_->filter,
                                                  &t, ToDetour(normal), detour_->corridor.data(), &visited,
                                                  Detour::kMaxPathPolygons);
  if (dtStatusFailed(status)) return std::nullopt;
  NavRaycastHit hit;
  // Detour sets t to FLT_MAX when the ray reaches the end unhindered, hence the clamp to 1. A hit
  // at t = 0.25 on a ray from x = 0 to x = 8 gives x = 2.
  const bool blocked = t <= 1.0f;
  hit.hit = blocked;
  hit.fraction = blocked ? t : 1.0f;
  hit.normal = blocked ? normal : Vec3{};
  hit.position = Vec3::LerpUnclamped(from->point, end, hit.fraction);
  // The ray runs in the horizontal plane; take the height from the polygon it ended on.
  if (visited > 0) {
    // Starts as the interpolated height, which stands if the polygon lookup fails.
    float height = hit.position.y;
    if (dtStatusSucceed(detour_->query->getPolyHeight(detour_->corridor[visited - 1], ToDetour(hit.position), &height)))
      hit.position.y = height;
  }
  return hit;
}

void NavMesh::Triangles(std::vector<Vec3>& out) const {
  out.clear();
  const dtNavMesh& mesh = *detour_->mesh;
  for (int t = 0; t < mesh.getMaxTiles(); ++t) {
    const dtMeshTile* tile = mesh.getTile(t);
    if (!tile || !tile->header) continue;
    for (int p = 0; p < tile->header->polyCount; ++p) {
      const dtPoly& poly = tile->polys[p];
      // Off-mesh connections are links without a surface, so they have no triangles to emit.
      if (poly.getType() != DT_POLYTYPE_GROUND) continue;
      const dtPolyDetail& detail = tile->detailMeshes[p];
      for (unsigned int i = 0; i < detail.triCount; ++i) {
        // Each detail triangle takes four bytes, three indices and one of edge flags. In a polygon
        // with 5 corners, index 3 is a corner, while index 6 is the extra point at vertBase + 1.
        const unsigned char* tri = &tile->detailTris[(detail.triBase + i) * 4];
        for (int k = 0; k < 3; ++k) {
          // Detail triangles index the polygon's own corners first, then its extra detail points.
          const float* v = tri[k] < poly.vertCount
                               ? &tile->verts[poly.verts[tri[k]] * 3]
                               : &tile->detailVerts[(detail.vertBase + tri[k] - poly.vertCount) * 3];
          out.push_back({v[0], v[1], v[2]});
        }
      }
    }
  }
}

}  // namespace engine
