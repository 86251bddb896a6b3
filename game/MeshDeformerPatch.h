#pragma once
// The part of a mesh one ripple moves, and its positions, faces and vertex normals kept up to date
// for just that part. A normal comes out exactly as a whole-mesh recompute gives it
// (engine::Mesh::RecalculateNormals): the face vectors of the vertex's triangles added in triangle
// order, then normalised. Storage is sized once per mesh, so filling patches and updating them
// allocates nothing. On x86 a position, a face and a sum are each one 4-wide vector, and four
// normals are normalised at once; each lane does the scalar operations in the scalar order, so
// the results are the same bits.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Vec3.h"

// x86 builds by GCC or clang also carry 8-wide versions of the face and normal loops, taken when
// the processor has AVX (checked once at start-up).
#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define BOXING_PATCH_AVX 1
#endif

// Three floats and a fourth that is 0, aligned for one vector load: a position (x, y, z) or a face
// vector, kept as (z, x, y), the order the vector cross product gives it.
struct alignas(16) PatchLanes {
  float v[4];
};

// What one ripple touches.
struct MeshPatch {
  std::vector<int> vertices;   // the vertices it moves
  std::vector<int> triangles;  // every triangle with at least one of them as a corner
  std::vector<int> corners;    // those triangles' corners, as byte offsets into the positions
  std::vector<int> normals;    // the vertices whose normal those triangles feed (the moved ones too)
  // The face vectors the normals add up: first those of `triangles`, in that order (recomputed
  // each frame), then the resting ones of the normal vertices' other triangles, then zeros.
  std::vector<PatchLanes> faces;
  // The normal vertices eight at a time: the eight vertices (the last eight repeat the last one),
  // how many rows follow, then the rows, each the eight vertices' next face; all as byte offsets.
  // Short lists are padded with the zeros (+0 added to a sum that started at +0 changes no bit).
  // The eights are taken in order of triangle count, so the padding stays small.
  static constexpr int kGroup = 8;
  std::vector<int> gather;
  engine::Vec3 direction;      // the way every moved vertex swings

  bool Empty() const { return vertices.empty(); }
  void Clear();
};

class MeshPatchGeometry {
 public:
  // Takes the mesh's triangles (out-of-range ones are left out, as the whole-mesh recompute does),
  // its rest positions and its normals as loaded (computed when it has none). Allocates.
  void Build(std::span<const int> triangles, std::span<const engine::Vec3> restPositions,
             std::span<const engine::Vec3> loadedNormals);
  bool Built() const { return !vertexTriangleStart_.empty(); }

  // Gives a patch room for the whole mesh, so that filling it never allocates.
  void Reserve(MeshPatch& patch) const;
  // Fills in the triangles, normal vertices, faces and gather list of a patch whose moved
  // vertices are set. Every vertex outside the patch must be at rest while it is updated.
  void Complete(MeshPatch& patch);

  // Moves the patch's vertices to rest + direction x (decay x amplitude x wave), here and in
  // `vertices` (the mesh's); `amplitudes` holds one per mesh vertex.
  void Swing(const MeshPatch& patch, std::span<const float> amplitudes, float decay, float wave,
             std::span<engine::Vec3> vertices);
  // Puts the patch's vertices back at rest, here and in `vertices`.
  void RestPositions(const MeshPatch& patch, std::span<engine::Vec3> vertices);
  // The face vectors of the patch's triangles from the current positions.
  void UpdateFaces(MeshPatch& patch) const;
  // The normals of the patch's normal vertices from its faces, written into `normals` (the mesh's).
  void UpdateNormals(const MeshPatch& patch, std::span<engine::Vec3> normals) const;
  // The normals of the patch's normal vertices as loaded (for a patch back at rest).
  void RestoreNormals(const MeshPatch& patch, std::span<engine::Vec3> normals) const;

  // Whether the 8-wide loops run here; tests turn them off to check the 4-wide ones give the same
  // bits. Allowing them where the processor lacks them changes nothing.
  static bool WideVectorsAvailable();
  static void AllowWideVectors(bool allowed);

  // Every vertex's normal at rest: as loaded, or computed when the mesh had none.
  std::span<const engine::Vec3> RestNormals() const { return restNormals_; }

 private:
  PatchLanes Face(int triangle, std::span<const engine::Vec3> positions) const;
  engine::Vec3 VertexNormal(int vertex) const;
  uint32_t NextMark();
  void ListNormalsForGather(MeshPatch& patch);

  std::vector<int> corners_;              // three vertex indices per triangle
  std::vector<int> vertexTriangleStart_;  // per vertex, where its triangles begin in vertexTriangles_
  std::vector<int> vertexTriangles_;      // each vertex's triangles in ascending order
  std::vector<PatchLanes> restFaces_;          // per triangle, its face vector at rest
  std::vector<PatchLanes> restPositions_;
  std::vector<PatchLanes> positions_;          // as the ripple has them now
  std::vector<engine::Vec3> restNormals_;
  int maxTriangles_ = 0;                  // the most triangles any vertex has
  // Scratch of filling a patch: marks so a triangle or vertex is listed once, each listed
  // triangle's slot in the patch's faces, and the counting sort of the normals.
  std::vector<uint32_t> triangleMark_;
  std::vector<uint32_t> vertexMark_;
  uint32_t mark_ = 0;
  std::vector<int> triangleSlot_;
  std::vector<int> countOfTriangleCount_;
  std::vector<int> sortedNormals_;
};
