// NavMesh::Build: voxelises the level's triangles with Recast and bakes the walkable surface into
// a single Detour tile.

#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "engine/math/MathUtil.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshDetour.h"

namespace engine {
namespace {

// Build sets this flag on polygons and the query filter includes it. The two must agree, since
// Detour's filter passes a polygon only when they share a flag.
constexpr unsigned short kWalkFlag = 1;
// Grids beyond this many cells a side would need tiles; a solo mesh stays within it.
constexpr int kMaxGridSide = 4096;
// Compact spans store the free height above a floor in 8 bits.
constexpr int kMaxWalkableHeightCells = 255;

// One overload per Recast type lets a single deleter serve each RecastPtr, so the early returns in
// Build release whatever has been allocated so far.
struct RecastDeleter {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RecastPtr = std::unique_ptr<T, RecastDeleter>;

// Returns false so that a check can report and leave in one statement; a null error pointer just
// drops the text.
bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

// The counterpart of Fail for Build, whose null result converts to an empty unique_ptr.
std::nullptr_t Refuse(std::string* error, std::string text) {
  Fail(error, std::move(text));
  return nullptr;
}

// NaN fails the comparison, but infinity passes it and needs the second test.
bool Positive(float v) { return v > 0.0f && std::isfinite(v); }

bool CheckSettings(const NavMeshBuildSettings& s, std::string* error) {
  if (!Positive(s.cellSize) || !Positive(s.cellHeight))
    return Fail(error, "nav mesh: cell size and cell height must be positive");
  if (!Positive(s.agentHeight)) return Fail(error, "nav mesh: agent height must be positive");
  // Negated comparisons again, so that NaN is refused too.
  if (!(s.agentRadius >= 0.0f) || !(s.agentMaxClimb >= 0.0f))
    return Fail(error, "nav mesh: agent radius and climb must not be negative");
  if (!(s.agentMaxSlope > 0.0f && s.agentMaxSlope < 90.0f))
    return Fail(error, "nav mesh: agent max slope must lie between 0 and 90 degrees");
  // Uses the same rounding as walkableHeight in Build. A height of 1.8 with cells of 0.005 needs
  // about 360 cells and is refused.
  if (std::ceil(s.agentHeight / s.cellHeight) > kMaxWalkableHeightCells)
    return Fail(error, "nav mesh: agent height is more than 255 cell heights; raise the cell height");
  if (!(s.regionMinSize >= 0.0f) || !(s.regionMergeSize >= 0.0f) || !(s.edgeMaxLength >= 0.0f) ||
      !(s.edgeMaxError >= 0.0f) || !(s.detailSampleDistance >= 0.0f) || !(s.detailSampleMaxError >= 0.0f))
    return Fail(error, "nav mesh: region, edge and detail settings must not be negative");
  return true;
}

// Later steps index the arrays without checking, so this must pass first. It also guarantees at
// least one vertex, because an index can only be in range if there is one. Unreferenced vertices
// must be finite as well, since the grid bounds are computed over the whole array.
bool CheckInput(const NavMeshInput& in, std::string* error) {
  if (in.indices.empty()) return Fail(error, "nav mesh: no triangles");
  if (in.indices.size() % 3 != 0) return Fail(error, "nav mesh: index count is not a multiple of 3");
  const size_t triangles = in.indices.size() / 3;
  if (!in.walkable.empty() && in.walkable.size() != triangles)
    return Fail(error, "nav mesh: walkable flags must be one per triangle");
  for (int index : in.indices)
    if (index < 0 || static_cast<size_t>(index) >= in.vertices.size())
      return Fail(error, "nav mesh: triangle index out of range");
  for (const Vec3& v : in.vertices)
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
      return Fail(error, "nav mesh: vertex is not finite");
  return true;
}

// Slope is judged on the unsigned normal, so triangles of either winding count.
std::vector<unsigned char> MarkAreas(const NavMeshInput& in, float maxSlopeDegrees) {
  const float minCos = std::cos(maxSlopeDegrees * math::kDegToRad);
  const size_t triangles = in.indices.size() / 3;
  // Triangles left at RC_NULL_AREA are still rasterised, which is how walls and props block the
  // floor.
  std::vector<unsigned char> areas(triangles, RC_NULL_AREA);
  for (size_t t = 0; t < triangles; ++t) {
    if (!in.walkable.empty() && in.walkable[t] == 0) continue;
    const Vec3 a = in.vertices[in.indices[t * 3]];
    const Vec3 b = in.vertices[in.indices[t * 3 + 1]];
    const Vec3 c = in.vertices[in.indices[t * 3 + 2]];
    const Vec3 n = Vec3::Cross(b - a, c - a);
    const float length = n.Magnitude();
    // Scaling the limit by the length saves normalising. At 45 degrees the limit is about 0.707: a
    // ramp rising 1 in 2 gives 0.894 and passes, one rising 2 in 1 gives 0.447 and does not. A
    // degenerate triangle has length zero and would pass as 0 >= 0, hence the first test.
    if (length > 0.0f && std::fabs(n.y) >= minCos * length) areas[t] = RC_WALKABLE_AREA;
  }
  return areas;
}

}  // namespace

// Each stage feeds the next: triangles become solid spans, then open floor cells, regions,
// outlines, polygons with height detail, and at last a Detour tile. A failure at any stage returns
// null with a message, and no partly built mesh escapes.
std::unique_ptr<NavMesh> NavMesh::Build(const NavMeshInput& input, const NavMeshBuildSettings& s,
                                        std::string* error) {
  if (!CheckSettings(s, error) || !CheckInput(input, error)) return nullptr;

  const float cs = s.cellSize;
  const float ch = s.cellHeight;
  rcConfig cfg{};
  cfg.cs = cs;
  cfg.ch = ch;
  cfg.walkableSlopeAngle = s.agentMaxSlope;
  // Height and radius round up and climb rounds down, so the agent in cells is never smaller or
  // more able than the one asked for. A radius of 0.25 on cells of 0.1 becomes 3 cells; a climb of
  // 0.05 on cell heights of 0.02 becomes 2.
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cs));
  cfg.maxEdgeLen = static_cast<int>(s.edgeMaxLength / cs);
  cfg.maxSimplificationError = s.edgeMaxError / cs;
  // Recast wants region sizes as cell counts, so the side is squared: 0.8 at 0.1 a cell is 8 by 8,
  // or 64 cells. Rounding keeps a float result just under 64 from being cut to 63.
  cfg.minRegionArea = static_cast<int>(std::lround((s.regionMinSize / cs) * (s.regionMinSize / cs)));
  cfg.mergeRegionArea = static_cast<int>(std::lround((s.regionMergeSize / cs) * (s.regionMergeSize / cs)));
  cfg.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
  // The two detail settings stay in world units, unlike the edge and region values above.
  cfg.detailSampleDist = s.detailSampleDistance;
  cfg.detailSampleMaxError = s.detailSampleMaxError;

  const float* verts = &input.vertices[0].x;
  const int vertexCount = static_cast<int>(input.vertices.size());
  const int triangleCount = static_cast<int>(input.indices.size() / 3);
  rcCalcBounds(verts, vertexCount, cfg.bmin, cfg.bmax);
  // Recast rounds a span's top up to the next cell height. Starting the grid half a cell below the
  // lowest vertex puts floors at whole cell heights above it mid-cell, so that the fixed
  // correction below brings them back exactly.
  cfg.bmin[1] -= ch * 0.5f;
  cfg.bmax[1] += ch * 0.5f;
  rcCalcGridSize(cfg.bmin, cfg.bmax, cs, &cfg.width, &cfg.height);
  // Recast rounds to the nearest cell count, so an extent under half a cell, such as a single wall
  // seen from above, gives zero.
  if (cfg.width < 1 || cfg.height < 1) return Refuse(error, "nav mesh: the geometry has no walkable area");
  // At a cell size of 0.1 the limit is 409.6 units a side.
  if (cfg.width > kMaxGridSide || cfg.height > kMaxGridSide)
    return Refuse(error, "nav mesh: level too wide for its cell size; raise the cell size");
  // Span heights have a limited number of bits, and Recast would clamp anything higher instead of
  // failing.
  if ((cfg.bmax[1] - cfg.bmin[1]) / ch >= static_cast<float>(RC_SPAN_MAX_HEIGHT))
    return Refuse(error, "nav mesh: level too tall for its cell height; raise the cell height");

  // False turns off Recast's logging and timers.
  rcContext ctx(false);
  RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
  if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cs, ch))
    return Refuse(error, "nav mesh: out of memory for the heightfield");

  const std::vector<unsigned char> areas = MarkAreas(input, s.agentMaxSlope);
  if (!rcRasterizeTriangles(&ctx, verts, vertexCount, input.indices.data(), areas.data(), triangleCount, *solid,
                            cfg.walkableClimb))
    return Refuse(error, "nav mesh: rasterising the triangles failed");
  // The order matters: this filter makes low obstacles within climb height of a floor walkable
  // again, and would undo the ledge filter's work if it ran after it.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

  RecastPtr<rcCompactHeightfield> compact(rcAllocCompactHeightfield());
  if (!compact || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *compact))
    return Refuse(error, "nav mesh: building the compact heightfield failed");
  // The compact field holds its own data, so the solid one can be freed before the later stages
  // allocate.
  solid.reset();
  // Erosion comes before the regions are built, so that these cover just the cells where the
  // agent's centre may stand. A radius of zero leaves the floor uncut.
  if (cfg.walkableRadius > 0 && !rcErodeWalkableArea(&ctx, cfg.walkableRadius, *compact))
    return Refuse(error, "nav mesh: eroding the walkable area failed");
  // Region growing reads the distance field, so that must be built first. The border size is 0
  // because a single tile has no neighbours to match.
  if (!rcBuildDistanceField(&ctx, *compact) ||
      !rcBuildRegions(&ctx, *compact, 0, cfg.minRegionArea, cfg.mergeRegionArea))
    return Refuse(error, "nav mesh: building regions failed");

  RecastPtr<rcContourSet> contours(rcAllocContourSet());
  if (!contours || !rcBuildContours(&ctx, *compact, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
    return Refuse(error, "nav mesh: building contours failed");
  RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
  if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys))
    return Refuse(error, "nav mesh: building polygons failed");
  // Heights are sampled from the compact field, which therefore has to live until this point.
  RecastPtr<rcPolyMeshDetail> detail(rcAllocPolyMeshDetail());
  if (!detail || !rcBuildPolyMeshDetail(&ctx, *polys, *compact, cfg.detailSampleDist, cfg.detailSampleMaxError,
                                        *detail))
    return Refuse(error, "nav mesh: building the height detail failed");
  // Having no polygons is not an error to Recast; erosion can, for example, eat away a floor
  // narrower than twice the agent radius.
  if (polys->npolys == 0) return Refuse(error, "nav mesh: the geometry has no walkable area");
  // Detour stores vertex indices in 16 bits; testing here gives a clearer message than a failed
  // bake.
  if (polys->nverts >= 0xffff) return Refuse(error, "nav mesh: too many vertices for one tile");

  // Height correction: polygon corners sit one rounded-up cell (half a cell above the true floor,
  // after the shifted grid), and the detail samples one more cell height above those.
  for (int i = 0; i < detail->nverts; ++i) detail->verts[i * 3 + 1] -= ch * 1.5f;
  for (int i = 0; i < polys->npolys; ++i) polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

  dtNavMeshCreateParams params{};
  params.verts = polys->verts;
  params.vertCount = polys->nverts;
  params.polys = polys->polys;
  params.polyAreas = polys->areas;
  params.polyFlags = polys->flags;
  params.polyCount = polys->npolys;
  params.nvp = polys->nvp;
  params.detailMeshes = detail->meshes;
  params.detailVerts = detail->verts;
  params.detailVertsCount = detail->nverts;
  params.detailTris = detail->tris;
  params.detailTriCount = detail->ntris;
  // Detour takes the agent's measures in world units, while Recast was given cells.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.agentMaxClimb;
  rcVcopy(params.bmin, polys->bmin);
  rcVcopy(params.bmax, polys->bmax);
  // Polygon corners are stored as cells above bmin, so lowering it shifts them all. With the
  // lowest floor at y = 0 and a cell height of 0.02, the grid starts at -0.01 and the floor rounds
  // up to cell 1, or 0.01; from a bmin of -0.02, cell 1 lies at 0 again.
  params.bmin[1] -= ch * 0.5f;
  params.cs = cs;
  params.ch = ch;
  params.buildBvTree = true;

  unsigned char* data = nullptr;
  int dataSize = 0;
  if (!dtCreateNavMeshData(&params, &data, &dataSize))
    return Refuse(error, "nav mesh: baking the Detour tile failed");

  auto detour = std::make_unique<Detour>();
  detour->mesh = dtAllocNavMesh();
  // DT_TILE_FREE_DATA passes ownership of data to the mesh, but only once init succeeds; until
  // then it must be freed here.
  if (!detour->mesh || dtStatusFailed(detour->mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
    dtFree(data);
    return Refuse(error, "nav mesh: initialising the Detour mesh failed");
  }
  // From here on the mesh owns the tile, and the Detour destructor frees both on an early return.
  // The node count limits how far a single search can spread.
  detour->query = dtAllocNavMeshQuery();
  if (!detour->query || dtStatusFailed(detour->query->init(detour->mesh, Detour::kQueryNodes)))
    return Refuse(error, "nav mesh: initialising the query failed");
  detour->filter.setIncludeFlags(kWalkFlag);
  detour->filter.setExcludeFlags(0);
  // The constructor is private, so make_unique cannot reach it.
  return std::unique_ptr<NavMesh>(new NavMesh(std::move(detour), s));
}

}  // namespace engine
