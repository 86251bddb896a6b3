/*
 * Recomputes the positions and area-weighted normals of only the part of a mesh that a ripple
 * touches. Build takes the triangles and the rest pose once, and Complete turns a patch's moved
 * vertices into lists of triangles, normals and byte offsets. Each frame Swing writes positions,
 * UpdateFaces turns them into face vectors and UpdateNormals sums those, in that order, because
 * each step reads what the one before wrote. RestPositions and RestoreNormals bring the rest pose
 * back. The working positions are shared by the patches of a geometry, while the face vectors
 * belong to each patch.
 */
#include "game/MeshDeformerPatch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(BOXING_PATCH_AVX)
#include <immintrin.h>
#endif

using engine::Vec3;

// StoreXYZ writes x and y as one pair starting at x, so padding between the members would put y in
// the wrong place.
static_assert(sizeof(Vec3) == 3 * sizeof(float), "positions are read as packed floats");

// Leaves the direction as it was. Clearing a vector keeps its capacity, so the room set aside by
// Reserve serves the next ripple too.
void MeshPatch::Clear() {
  vertices.clear();
  triangles.clear();
  corners.clear();
  normals.clear();
  faces.clear();
  gather.clear();
}

// Prepares what depends on the mesh alone. It must run before Reserve and Complete, which size
// their lists from these arrays and index into them.
void MeshPatchGeometry::Build(std::span<const int> triangles, std::span<const Vec3> restPositions,
                             std::span<const Vec3> loadedNormals) {
  const int n = static_cast<int>(restPositions.size());
  corners_.clear();
  corners_.reserve(triangles.size());
  // One or two indices left over at the end are ignored: with 7 indices the loop runs for 0 and 3,
  // and the seventh is dropped.
  for (std::size_t t = 0; t + 2 < triangles.size(); t += 3) {
    const int a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
    // A triangle with an index outside the vertices is left out whole, so later loops can index
    // without checks. Triangle numbers from here on count the kept ones and may differ from the
    // mesh's own.
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
    corners_.insert(corners_.end(), {a, b, c});
  }
  const int triangleCount = static_cast<int>(corners_.size() / 3);

  // Each vertex's triangles, ascending, a triangle listed once per corner it has there: the order
  // and the repeats of the whole-mesh sum.
  vertexTriangleStart_.assign(static_cast<std::size_t>(n) + 1, 0);
  // Counts go one place up so that the running sum leaves each vertex's start at v and its end at
  // v + 1. Triangles (0, 1, 2) and (0, 2, 3) give 0 2 1 2 1, then 0 2 3 5 6: vertex 2 owns entries
  // 3 and 4.
  for (const int v : corners_) ++vertexTriangleStart_[static_cast<std::size_t>(v) + 1];
  for (int v = 0; v < n; ++v) vertexTriangleStart_[v + 1] += vertexTriangleStart_[v];
  vertexTriangles_.assign(corners_.size(), 0);
  // The next free entry of each vertex. Walking the triangles upwards leaves each vertex's list in
  // ascending order.
  std::vector<int> fill(vertexTriangleStart_.begin(), vertexTriangleStart_.end() - 1);
  for (int t = 0; t < triangleCount; ++t)
    for (int k = 0; k < 3; ++k) vertexTriangles_[fill[corners_[3 * t + k]]++] = t;

  restFaces_.resize(static_cast<std::size_t>(triangleCount));
  for (int t = 0; t < triangleCount; ++t) restFaces_[t] = Face(t, restPositions);
  restPositions_.resize(static_cast<std::size_t>(n));
  // The fourth lane is 0 and stays 0 through the subtractions and products, so it adds nothing to
  // the face vectors.
  for (int v = 0; v < n; ++v) restPositions_[v] = {{restPositions[v].x, restPositions[v].y, restPositions[v].z, 0.0f}};
  positions_ = restPositions_;
  restNormals_.resize(static_cast<std::size_t>(n));
  // Loaded normals are taken when there is one per vertex. Otherwise they are computed from the
  // rest faces, which therefore have to be filled first.
  if (loadedNormals.size() == restPositions.size()) {
    std::copy(loadedNormals.begin(), loadedNormals.end(), restNormals_.begin());
  } else {
    for (int v = 0; v < n; ++v) restNormals_[v] = VertexNormal(v);
  }
  // The most triangles found at one vertex. It bounds the padding in Reserve and sets the number
  // of buckets in the counting sort.
  maxTriangles_ = 0;
  for (int v = 0; v < n; ++v)
    maxTriangles_ = std::max(maxTriangles_, vertexTriangleStart_[v + 1] - vertexTriangleStart_[v]);
  // Mark 0 means not seen. The first patch gets mark 1, so nothing starts out as already listed.
  triangleMark_.assign(static_cast<std::size_t>(triangleCount), 0);
  vertexMark_.assign(static_cast<std::size_t>(n), 0);
  mark_ = 0;
  triangleSlot_.assign(static_cast<std::size_t>(triangleCount), 0);
  countOfTriangleCount_.assign(static_cast<std::size_t>(maxTriangles_) + 1, 0);
  sortedNormals_.reserve(static_cast<std::size_t>(n));
}

// Sets aside the largest size each list can reach for a patch that names no vertex twice, so that
// completing it during play need not allocate. The extra face is the zero one that Complete
// appends.
void MeshPatchGeometry::Reserve(MeshPatch& patch) const {
  const std::size_t n = restNormals_.size();
  patch.vertices.reserve(n);
  patch.triangles.reserve(restFaces_.size());
  patch.corners.reserve(3 * restFaces_.size());
  patch.normals.reserve(n);
  patch.faces.reserve(restFaces_.size() + 1);
  // The heads of each group; every triangle corner once; the padding of groups taken by triangle
  // count (at most group - 1 times the largest count over all of them) and the repeats in the last
  // group (as much again).
  const std::size_t group = MeshPatch::kGroup;
  // The first product covers the group heads, eight offsets and a row count each: 10 vertices give
  // 10 / 8 + 1 = 2 groups, so 18 entries.
  patch.gather.reserve((group + 1) * (n / group + 1) + vertexTriangles_.size() +
                       2 * (group - 1) * static_cast<std::size_t>(maxTriangles_));
}

// A new mark makes all the older ones stale at once, which saves clearing both arrays for each
// patch.
uint32_t MeshPatchGeometry::NextMark() {
  if (++mark_ == 0) {
    // After four billion patches: start the marks over.
    std::fill(triangleMark_.begin(), triangleMark_.end(), 0u);
    std::fill(vertexMark_.begin(), vertexMark_.end(), 0u);
    mark_ = 1;
  }
  return mark_;
}

// Works out what has to be recomputed when patch.vertices move; the caller fills that list and the
// direction. The first pass lists each triangle with a moved corner once, and each corner of those
// triangles as needing a new normal. The second adds the remaining faces those normals sum over.
void MeshPatchGeometry::Complete(MeshPatch& patch) {
  patch.triangles.clear();
  patch.corners.clear();
  patch.normals.clear();
  patch.faces.clear();
  const uint32_t mark = NextMark();
  auto addNormal = [&](int v) {
    if (vertexMark_[v] == mark) return;
    vertexMark_[v] = mark;
    patch.normals.push_back(v);
  };
  auto addFace = [&](int t) {
    triangleMark_[t] = mark;
    // Moved triangles are added to the faces and to patch.triangles together and before any other,
    // so their slot equals their place in the triangle list. UpdateFaces relies on this when it
    // writes face j for the j-th triple of corners.
    triangleSlot_[t] = static_cast<int>(patch.faces.size());
    // The rest value is a starting point for moved triangles, which UpdateFaces overwrites, and
    // the lasting value for the others.
    patch.faces.push_back(restFaces_[t]);
  };
  for (const int v : patch.vertices) {
    addNormal(v);
    for (int i = vertexTriangleStart_[v]; i < vertexTriangleStart_[v + 1]; ++i) {
      const int t = vertexTriangles_[i];
      if (triangleMark_[t] == mark) continue;
      addFace(t);
      patch.triangles.push_back(t);
      for (int k = 0; k < 3; ++k) {
        addNormal(corners_[3 * t + k]);
        // Stored as a byte offset, so the frame loops need no multiplication: at 16 bytes per
        // element, vertex 5 becomes 80.
        patch.corners.push_back(corners_[3 * t + k] * static_cast<int>(sizeof(PatchLanes)));
      }
    }
  }
  // The normal vertices' other triangles have no moved corner: their faces stay as at rest.
  for (const int v : patch.normals)
    for (int i = vertexTriangleStart_[v]; i < vertexTriangleStart_[v + 1]; ++i)
      if (triangleMark_[vertexTriangles_[i]] != mark) addFace(vertexTriangles_[i]);
  // A zero face after all the real ones. Padding entries point at it and so add nothing to a sum;
  // UpdateFaces stops before reaching it.
  patch.faces.push_back(PatchLanes{});
  ListNormalsForGather(patch);
}

// Sorts the vertices by triangle count, so that the eight in a group need about the same number of
// rows and little padding. Each group is then written as eight output offsets, a row count, and
// that many rows of eight face offsets. The slots must be the ones Complete has just set for this
// patch.
void MeshPatchGeometry::ListNormalsForGather(MeshPatch& patch) {
  auto count = [&](int v) { return vertexTriangleStart_[v + 1] - vertexTriangleStart_[v]; };
  // A counting sort, stable, by how many triangles each normal vertex has.
  std::fill(countOfTriangleCount_.begin(), countOfTriangleCount_.end(), 0);
  for (const int v : patch.normals) ++countOfTriangleCount_[count(v)];
  int at = 0;
  // Turns the counts into starting places: 0 2 3 becomes 0 0 2, so vertices with one triangle fill
  // places 0 and 1 and those with two begin at 2.
  for (int& c : countOfTriangleCount_) {
    const int here = c;
    c = at;
    at += here;
  }
  sortedNormals_.resize(patch.normals.size());
  for (const int v : patch.normals) sortedNormals_[countOfTriangleCount_[count(v)]++] = v;
  // Swapping hands the old buffer over as scratch for the next sort, with no copy back.
  patch.normals.swap(sortedNormals_);

  patch.gather.clear();
  const int zeros = static_cast<int>(patch.faces.size()) - 1;
  const int listed = static_cast<int>(patch.normals.size());
  constexpr int kGroup = MeshPatch::kGroup;
  for (int g = 0; g < listed; g += kGroup) {
    int v[kGroup];
    int rows = 0;
    for (int k = 0; k < kGroup; ++k) {
      // A short last group repeats the last vertex: with 10 normals the second group holds places
      // 8, 9, 9, 9, 9, 9, 9, 9. The repeats store the same normal again, and the frame loops need
      // no special ending.
      v[k] = patch.normals[static_cast<std::size_t>(std::min(g + k, listed - 1))];
      rows = std::max(rows, count(v[k]));
      patch.gather.push_back(v[k] * static_cast<int>(sizeof(Vec3)));
    }
    patch.gather.push_back(rows);
    // A vertex with 4 triangles in a group of 6 rows gets its own faces in the first 4 and the
    // zero face in the last 2.
    for (int row = 0; row < rows; ++row)
      for (int k = 0; k < kGroup; ++k)
        patch.gather.push_back(
            (row < count(v[k]) ? triangleSlot_[vertexTriangles_[vertexTriangleStart_[v[k]] + row]] : zeros) *
            static_cast<int>(sizeof(PatchLanes)));
  }
}

// Component by component, in the order of Vec3::Cross, so the results match the whole-mesh
// recompute bit for bit.
PatchLanes MeshPatchGeometry::Face(int t, std::span<const Vec3> p) const {
  // The z-first lane order is what the vector form of the cross product yields without a final
  // shuffle. Rest faces must use it too, since a normal can sum both kinds.
  const int* c = &corners_[3 * static_cast<std::size_t>(t)];
  const Vec3& a = p[c[0]];
  const Vec3& b = p[c[1]];
  const Vec3& d = p[c[2]];
  const float ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
  const float vx = d.x - a.x, vy = d.y - a.y, vz = d.z - a.z;
  // The cross product's length is twice the area: summing it weights by area.
  return {{ux * vy - uy * vx, uy * vz - uz * vy, uz * vx - ux * vz, 0.0f}};  // z, x, y
}

// The sum in triangle order from 0, then Vec3::Magnitude's order: (x*x + y*y) + z*z.
Vec3 MeshPatchGeometry::VertexNormal(int v) const {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  for (int i = vertexTriangleStart_[v]; i < vertexTriangleStart_[v + 1]; ++i) {
    // Lanes run z, x, y, so x is read from f[1] and z from f[0].
    const float* f = restFaces_[vertexTriangles_[i]].v;
    x += f[1];
    y += f[2];
    z += f[0];
  }
  const float len = std::sqrt(x * x + y * y + z * z);
  // A vertex without triangles, or one whose faces cancel out, has no direction to normalise. It
  // gets the up vector instead of a division by almost nothing; a NaN length also fails the test
  // and ends there.
  return len > 1e-12f ? Vec3{x / len, y / len, z / len} : Vec3::Up();
}

namespace {

// The byte offsets of the patch lists.
template <class T>
const T& At(const T* base, int offset) {
  // The offset is already multiplied by the element size, so the step is taken in bytes. Passing a
  // plain index here would read the wrong place.
  return *reinterpret_cast<const T*>(reinterpret_cast<const char*>(base) + offset);
}

template <class T>
T& At(T* base, int offset) {
  return *reinterpret_cast<T*>(reinterpret_cast<char*>(base) + offset);
}

}  // namespace

#if defined(BOXING_PATCH_AVX)

namespace {

// This runs while a static is being initialised, so the processor data is set up explicitly before
// it is queried.
bool AvxOnThisMachine() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx");
}

const bool kAvxAvailable = AvxOnThisMachine();
// Defined after kAvxAvailable because statics in one source file are initialised in order of
// definition. The switch is shared by all geometries.
bool useAvx = kAvxAvailable;

// Lets the marked functions use AVX while the rest of the file is built without requiring it, so
// they may be called only when useAvx is set.
#define BOXING_AVX __attribute__((target("avx")))

// Two 4-lane vectors, the first in the low half.
BOXING_AVX inline __m256 Pair(const PatchLanes* base, int low, int high) {
  return _mm256_insertf128_ps(_mm256_castps128_ps256(_mm_load_ps(At(base, low).v)), _mm_load_ps(At(base, high).v), 1);
}

// Per half: (x, y, z, w) -> (y, z, x, w)
BOXING_AVX inline __m256 YZX8(__m256 v) { return _mm256_permute_ps(v, _MM_SHUFFLE(3, 0, 2, 1)); }

// The faces of the triangles with corners c[0..5] (two at once, in the halves), the same lanes as
// the 4-wide step.
// Two neighbouring offsets in one load (the loads, not the arithmetic, bound these loops), taken
// apart in integer registers.
struct TwoOffsets {
  int low, high;
};
inline TwoOffsets LoadTwo(const int* at) {
  // The copy avoids alignment and aliasing trouble. On little-endian x86 the first int lands in
  // the lower 32 bits.
  uint64_t both;
  std::memcpy(&both, at, sizeof both);
  return {static_cast<int>(static_cast<uint32_t>(both)), static_cast<int>(both >> 32)};
}

BOXING_AVX inline __m256 TwoFaces(const PatchLanes* p, const int* c) {
  const TwoOffsets c01 = LoadTwo(c), c23 = LoadTwo(c + 2), c45 = LoadTwo(c + 4);
  // The low half handles corners 0, 1, 2 and the high half 3, 4, 5, so the pairs are 0 with 3, 1
  // with 4 and 2 with 5.
  const __m256 a = Pair(p, c01.low, c23.high);
  const __m256 u = _mm256_sub_ps(Pair(p, c01.high, c45.low), a);
  const __m256 v = _mm256_sub_ps(Pair(p, c23.low, c45.high), a);
  return _mm256_sub_ps(_mm256_mul_ps(u, YZX8(v)), _mm256_mul_ps(YZX8(u), v));
}

// Works through four triangles at a time, then two, then one: 7 are done as 4 + 2 + 1. The corner
// pointer moves three entries per triangle to stay in step with j.
BOXING_AVX void UpdateFacesAvx(const PatchLanes* p, const int* c, PatchLanes* faces, std::size_t count) {
  std::size_t j = 0;
  for (; j + 4 <= count; j += 4, c += 12) {
    const __m256 f0 = TwoFaces(p, c);
    const __m256 f1 = TwoFaces(p, c + 6);
    // One store fills faces j and j + 1. It is the unaligned form because a 16-byte element need
    // not start on a 32-byte boundary.
    _mm256_storeu_ps(faces[j].v, f0);
    _mm256_storeu_ps(faces[j + 2].v, f1);
  }
  for (; j + 2 <= count; j += 2, c += 6) _mm256_storeu_ps(faces[j].v, TwoFaces(p, c));
  for (; j < count; ++j, c += 3) {
    const __m128 a = _mm_load_ps(At(p, c[0]).v);
    const __m128 u = _mm_sub_ps(_mm_load_ps(At(p, c[1]).v), a);
    const __m128 v = _mm_sub_ps(_mm_load_ps(At(p, c[2]).v), a);
    const __m128 vs = _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 0, 2, 1));
    const __m128 us = _mm_shuffle_ps(u, u, _MM_SHUFFLE(3, 0, 2, 1));
    _mm_store_ps(faces[j].v, _mm_sub_ps(_mm_mul_ps(u, vs), _mm_mul_ps(us, v)));
  }
}

// Writes exactly three floats. A four-lane store would run over the x of the next vertex.
BOXING_AVX inline void StoreXYZ128(Vec3& out, __m128 v) {
  _mm_storel_pi(reinterpret_cast<__m64*>(&out.x), v);
  _mm_store_ss(&out.z, _mm_movehl_ps(v, v));
}

// The normals of eight vertices from their sums (lanes z, x, y, 0): s0 holds vertices 0 and 4,
// s1 1 and 5, s2 2 and 6, s3 3 and 7. The same operations per lane as the 4-wide normalise.
BOXING_AVX inline void NormaliseEight(__m256 s0, __m256 s1, __m256 s2, __m256 s3, const int* v, Vec3* out) {
  // A transpose done separately in each half: in the low one t0 is z0 z1 x0 x1 and t1 is z2 z3 x2
  // x3, which join into z0 to z3 and x0 to x3. The high half does the same for vertices 4 to 7.
  const __m256 t0 = _mm256_unpacklo_ps(s0, s1), t1 = _mm256_unpacklo_ps(s2, s3);
  const __m256 t2 = _mm256_unpackhi_ps(s0, s1), t3 = _mm256_unpackhi_ps(s2, s3);
  const __m256 z = _mm256_shuffle_ps(t0, t1, _MM_SHUFFLE(1, 0, 1, 0));
  const __m256 x = _mm256_shuffle_ps(t0, t1, _MM_SHUFFLE(3, 2, 3, 2));
  const __m256 y = _mm256_shuffle_ps(t2, t3, _MM_SHUFFLE(1, 0, 1, 0));
  const __m256 len =
      _mm256_sqrt_ps(_mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(x, x), _mm256_mul_ps(y, y)), _mm256_mul_ps(z, z)));
  // The ordered comparison is false for NaN, so such a lane falls back to (0, 1, 0) like one that
  // is too short.
  const __m256 keep = _mm256_cmp_ps(len, _mm256_set1_ps(1e-12f), _CMP_GT_OQ);
  const __m256 nx = _mm256_and_ps(keep, _mm256_div_ps(x, len));
  const __m256 ny =
      _mm256_or_ps(_mm256_and_ps(keep, _mm256_div_ps(y, len)), _mm256_andnot_ps(keep, _mm256_set1_ps(1.0f)));
  const __m256 nz = _mm256_and_ps(keep, _mm256_div_ps(z, len));
  const __m256 zero = _mm256_setzero_ps();
  // Transposes back, so that r0 holds x, y, z of vertex 0 in its low half and of vertex 4 in its
  // high half, and so on up to r3.
  const __m256 u0 = _mm256_unpacklo_ps(nx, ny), u1 = _mm256_unpacklo_ps(nz, zero);
  const __m256 u2 = _mm256_unpackhi_ps(nx, ny), u3 = _mm256_unpackhi_ps(nz, zero);
  const __m256 r0 = _mm256_shuffle_ps(u0, u1, _MM_SHUFFLE(1, 0, 1, 0));
  const __m256 r1 = _mm256_shuffle_ps(u0, u1, _MM_SHUFFLE(3, 2, 3, 2));
  const __m256 r2 = _mm256_shuffle_ps(u2, u3, _MM_SHUFFLE(1, 0, 1, 0));
  const __m256 r3 = _mm256_shuffle_ps(u2, u3, _MM_SHUFFLE(3, 2, 3, 2));
  const TwoOffsets v01 = LoadTwo(v), v23 = LoadTwo(v + 2), v45 = LoadTwo(v + 4), v67 = LoadTwo(v + 6);
  StoreXYZ128(At(out, v01.low), _mm256_castps256_ps128(r0));
  StoreXYZ128(At(out, v01.high), _mm256_castps256_ps128(r1));
  StoreXYZ128(At(out, v23.low), _mm256_castps256_ps128(r2));
  StoreXYZ128(At(out, v23.high), _mm256_castps256_ps128(r3));
  StoreXYZ128(At(out, v45.low), _mm256_extractf128_ps(r0, 1));
  StoreXYZ128(At(out, v45.high), _mm256_extractf128_ps(r1, 1));
  StoreXYZ128(At(out, v67.low), _mm256_extractf128_ps(r2, 1));
  StoreXYZ128(At(out, v67.high), _mm256_extractf128_ps(r3, 1));
}

// Walks the gather list group by group. A group of 6 rows takes 9 + 48 = 57 entries, so g lands
// exactly on the end after the last one.
BOXING_AVX void UpdateNormalsAvx(const int* g, const int* end, const PatchLanes* faces, Vec3* out) {
  while (g != end) {
    const int* v = g;
    const int rows = g[8];
    g += 9;
    __m256 s0 = _mm256_setzero_ps(), s1 = s0, s2 = s0, s3 = s0;
    for (const int* last = g + 8 * rows; g != last; g += 8) {
      const TwoOffsets g01 = LoadTwo(g), g23 = LoadTwo(g + 2), g45 = LoadTwo(g + 4), g67 = LoadTwo(g + 6);
      // Entries 0 and 4 share a register, as do 1 and 5, 2 and 6, and 3 and 7, which is the
      // pairing NormaliseEight unpacks.
      s0 = _mm256_add_ps(s0, Pair(faces, g01.low, g45.low));
      s1 = _mm256_add_ps(s1, Pair(faces, g01.high, g45.high));
      s2 = _mm256_add_ps(s2, Pair(faces, g23.low, g67.low));
      s3 = _mm256_add_ps(s3, Pair(faces, g23.high, g67.high));
    }
    NormaliseEight(s0, s1, s2, s3, v, out);
  }
}

#undef BOXING_AVX

}  // namespace

bool MeshPatchGeometry::WideVectorsAvailable() { return kAvxAvailable; }
// Asking for AVX on a processor without it leaves the narrower path in use.
void MeshPatchGeometry::AllowWideVectors(bool allowed) { useAvx = allowed && kAvxAvailable; }

#else

bool MeshPatchGeometry::WideVectorsAvailable() { return false; }
void MeshPatchGeometry::AllowWideVectors(bool) {}

#endif

#if defined(__SSE2__)

namespace {

// (x, y, z, w) -> (y, z, x, w)
inline __m128 YZX(__m128 v) { return _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 0, 2, 1)); }

inline void StoreXYZ(Vec3& out, __m128 v) {
  _mm_storel_pi(reinterpret_cast<__m64*>(&out.x), v);
  _mm_store_ss(&out.z, _mm_movehl_ps(v, v));
}

}  // namespace

void MeshPatchGeometry::Swing(const MeshPatch& patch, std::span<const float> amplitudes, float decay, float wave,
                             std::span<Vec3> vertices) {
  const __m128 d = _mm_setr_ps(patch.direction.x, patch.direction.y, patch.direction.z, 0.0f);
  const float* amplitude = amplitudes.data();
  const PatchLanes* rest = restPositions_.data();
  PatchLanes* now = positions_.data();
  Vec3* shown = vertices.data();
  for (const int i : patch.vertices) {
    const __m128 swing = _mm_set1_ps(decay * amplitude[i] * wave);
    const __m128 p = _mm_add_ps(_mm_load_ps(rest[i].v), _mm_mul_ps(d, swing));
    _mm_store_ps(now[i].v, p);
    StoreXYZ(shown[i], p);
  }
}

// Recomputes the faces of the moved triangles only. Their unmoved corners come from the same
// working positions, so vertices of an earlier patch must have been put back to rest there first.
void MeshPatchGeometry::UpdateFaces(MeshPatch& patch) const {
  const PatchLanes* p = positions_.data();
  const int* c = patch.corners.data();
  PatchLanes* faces = patch.faces.data();
  const std::size_t count = patch.triangles.size();
#if defined(BOXING_PATCH_AVX)
  if (useAvx) return UpdateFacesAvx(p, c, faces, count);
#endif
  std::size_t j = 0;
  // Two triangles a step measured faster than one (and than four, which run out of registers).
  for (; j + 2 <= count; j += 2, c += 6) {
    const __m128 a0 = _mm_load_ps(At(p, c[0]).v);
    const __m128 u0 = _mm_sub_ps(_mm_load_ps(At(p, c[1]).v), a0);
    const __m128 v0 = _mm_sub_ps(_mm_load_ps(At(p, c[2]).v), a0);
    const __m128 a1 = _mm_load_ps(At(p, c[3]).v);
    const __m128 u1 = _mm_sub_ps(_mm_load_ps(At(p, c[4]).v), a1);
    const __m128 v1 = _mm_sub_ps(_mm_load_ps(At(p, c[5]).v), a1);
    _mm_store_ps(faces[j].v, _mm_sub_ps(_mm_mul_ps(u0, YZX(v0)), _mm_mul_ps(YZX(u0), v0)));
    _mm_store_ps(faces[j + 1].v, _mm_sub_ps(_mm_mul_ps(u1, YZX(v1)), _mm_mul_ps(YZX(u1), v1)));
  }
  for (; j < count; ++j, c += 3) {
    const __m128 a = _mm_load_ps(At(p, c[0]).v);
    const __m128 u = _mm_sub_ps(_mm_load_ps(At(p, c[1]).v), a);
    const __m128 v = _mm_sub_ps(_mm_load_ps(At(p, c[2]).v), a);
    // u * v.yzx - u.yzx * v is (cross.z, cross.x, cross.y), each lane the same products and
    // difference as Vec3::Cross.
    _mm_store_ps(faces[j].v, _mm_sub_ps(_mm_mul_ps(u, YZX(v)), _mm_mul_ps(YZX(u), v)));
  }
}

namespace {

// The normals of four vertices from their sums of face vectors (lanes z, x, y, 0).
inline void NormaliseFour(__m128 s0, __m128 s1, __m128 s2, __m128 s3, const int* v, Vec3* out) {
  _MM_TRANSPOSE4_PS(s0, s1, s2, s3);  // now the z, x, y (and zeros) of the four
  const __m128 x = s1, y = s2, z = s0;
  const __m128 len = _mm_sqrt_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(x, x), _mm_mul_ps(y, y)), _mm_mul_ps(z, z)));
  // Where the length is too small the quotients are dropped for (0, 1, 0).
  const __m128 keep = _mm_cmpgt_ps(len, _mm_set1_ps(1e-12f));
  // The division runs on all lanes, even where the length is 0; the mask then clears the bits of
  // any NaN this gives.
  __m128 nx = _mm_and_ps(keep, _mm_div_ps(x, len));
  __m128 ny = _mm_or_ps(_mm_and_ps(keep, _mm_div_ps(y, len)), _mm_andnot_ps(keep, _mm_set1_ps(1.0f)));
  __m128 nz = _mm_and_ps(keep, _mm_div_ps(z, len));
  __m128 nw = _mm_setzero_ps();
  _MM_TRANSPOSE4_PS(nx, ny, nz, nw);
  // After the second transpose each of the four registers holds the x, y, z of one vertex,
  // whatever its name says.
  StoreXYZ(At(out, v[0]), nx);
  StoreXYZ(At(out, v[1]), ny);
  StoreXYZ(At(out, v[2]), nz);
  StoreXYZ(At(out, v[3]), nw);
}

}  // namespace

// Sums the patch's faces into normals and writes only the vertices in its list. UpdateFaces must
// have run for the current positions.
void MeshPatchGeometry::UpdateNormals(const MeshPatch& patch, std::span<Vec3> normals) const {
  // The strides 8 and 9 below are written out by hand and match only this group size.
  static_assert(MeshPatch::kGroup == 8);
  const int* g = patch.gather.data();
  const int* end = g + patch.gather.size();
  const PatchLanes* faces = patch.faces.data();
  Vec3* out = normals.data();
#if defined(BOXING_PATCH_AVX)
  if (useAvx) return UpdateNormalsAvx(g, end, faces, out);
#endif
  while (g != end) {
    const int* v = g;
    const int rows = g[8];
    g += 9;
    // Eight sums side by side, each in its own triangles' order.
    __m128 s0 = _mm_setzero_ps(), s1 = s0, s2 = s0, s3 = s0, s4 = s0, s5 = s0, s6 = s0, s7 = s0;
    for (const int* last = g + 8 * rows; g != last; g += 8) {
      s0 = _mm_add_ps(s0, _mm_load_ps(At(faces, g[0]).v));
      s1 = _mm_add_ps(s1, _mm_load_ps(At(faces, g[1]).v));
      s2 = _mm_add_ps(s2, _mm_load_ps(At(faces, g[2]).v));
      s3 = _mm_add_ps(s3, _mm_load_ps(At(faces, g[3]).v));
      s4 = _mm_add_ps(s4, _mm_load_ps(At(faces, g[4]).v));
      s5 = _mm_add_ps(s5, _mm_load_ps(At(faces, g[5]).v));
      s6 = _mm_add_ps(s6, _mm_load_ps(At(faces, g[6]).v));
      s7 = _mm_add_ps(s7, _mm_load_ps(At(faces, g[7]).v));
    }
    NormaliseFour(s0, s1, s2, s3, v, out);
    NormaliseFour(s4, s5, s6, s7, v + 4, out);
  }
}

#else

void MeshPatchGeometry::Swing(const MeshPatch& patch, std::span<const float> amplitudes, float decay, float wave,
                             std::span<Vec3> vertices) {
  const Vec3 d = patch.direction;
  for (const int i : patch.vertices) {
    const float swing = decay * amplitudes[i] * wave;
    const float* r = restPositions_[i].v;
    positions_[i] = {{r[0] + d.x * swing, r[1] + d.y * swing, r[2] + d.z * swing, 0.0f}};
    vertices[i] = {positions_[i].v[0], positions_[i].v[1], positions_[i].v[2]};
  }
}

void MeshPatchGeometry::UpdateFaces(MeshPatch& patch) const {
  const PatchLanes* p = positions_.data();
  const int* c = patch.corners.data();
  for (std::size_t j = 0; j < patch.triangles.size(); ++j, c += 3) {
    const float* a = At(p, c[0]).v;
    const float* b = At(p, c[1]).v;
    const float* d = At(p, c[2]).v;
    const float ux = b[0] - a[0], uy = b[1] - a[1], uz = b[2] - a[2];
    const float vx = d[0] - a[0], vy = d[1] - a[1], vz = d[2] - a[2];
    patch.faces[j] = {{ux * vy - uy * vx, uy * vz - uz * vy, uz * vx - ux * vz, 0.0f}};  // z, x, y
  }
}

// Takes the eight vertices of a group one after another, each reading its own column: row 2 of
// vertex 3 is entry 8 * 2 + 3 = 19.
void MeshPatchGeometry::UpdateNormals(const MeshPatch& patch, std::span<Vec3> normals) const {
  const int* g = patch.gather.data();
  const int* end = g + patch.gather.size();
  while (g != end) {
    const int* v = g;
    const int rows = g[MeshPatch::kGroup];
    g += MeshPatch::kGroup + 1;
    for (int k = 0; k < MeshPatch::kGroup; ++k) {
      float x = 0.0f, y = 0.0f, z = 0.0f;
      for (int row = 0; row < rows; ++row) {
        const float* f = At(patch.faces.data(), g[MeshPatch::kGroup * row + k]).v;
        x += f[1];
        y += f[2];
        z += f[0];
      }
      const float len = std::sqrt(x * x + y * y + z * z);
      At(normals.data(), v[k]) = len > 1e-12f ? Vec3{x / len, y / len, z / len} : Vec3::Up();
    }
    // Moves on only after all eight vertices, since each of them goes through the same rows.
    g += MeshPatch::kGroup * rows;
  }
}

#endif

// Resets the working positions along with the mesh, so that a later patch sharing a triangle with
// this one sees these corners at rest.
void MeshPatchGeometry::RestPositions(const MeshPatch& patch, std::span<Vec3> vertices) {
  for (const int i : patch.vertices) {
    positions_[i] = restPositions_[i];
    const float* r = restPositions_[i].v;
    vertices[i] = {r[0], r[1], r[2]};
  }
}

// Covers every vertex Complete listed, including unmoved corners of moved triangles, whose normals
// changed as well.
void MeshPatchGeometry::RestoreNormals(const MeshPatch& patch, std::span<Vec3> normals) const {
  for (const int v : patch.normals) normals[v] = restNormals_[v];
}
