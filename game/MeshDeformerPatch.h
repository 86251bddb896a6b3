#pragma once
// The part of a mesh one ripple moves, and the vertex normals kept up to date for just that part.
// A normal comes out exactly as a whole-mesh recompute gives it (engine::Mesh::RecalculateNormals):
// the face vectors of the vertex's triangles added in triangle order, then normalised. Storage is
// sized once per mesh, so filling patches and updating them allocates nothing. On x86 the faces
// and sums run on 4-wide vectors and four normals are normalised at once; each lane does the
// scalar operations in the scalar order, so the results are the same bits.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/math/Vec3.h"

// What one ripple touches.
struct MeshPatch {
  std::vector<int> vertices;   // the vertices it moves
  std::vector<int> triangles;  // every triangle with at least one of them as a corner
  std::vector<int> normals;    // the vertices whose normal those triangles feed (the moved ones too)
  // The normal vertices four at a time (the last four repeat the last one): each four's length,
  // then that many rows of their four triangles, short lists padded with a face of zeros (adding
  // +0 to a sum that started at +0 changes no bit). The normals are listed by triangle count, so
  // the padding stays small.
  std::vector<int> gather;
  engine::Vec3 direction;      // the way every moved vertex swings

  bool Empty() const { return vertices.empty(); }
  void Clear();
};

class MeshPatchNormals {
 public:
  // Takes the mesh's triangles (out-of-range ones are left out, as the whole-mesh recompute does),
  // its rest positions and its normals as loaded (computed when it has none). Allocates.
  void Build(std::span<const int> triangles, std::span<const engine::Vec3> restPositions,
             std::span<const engine::Vec3> loadedNormals);
  bool Built() const { return !vertexTriangleStart_.empty(); }

  // Gives a patch room for the whole mesh, so that filling it never allocates.
  void Reserve(MeshPatch& patch) const;
  // Fills in the triangles and normal vertices of a patch whose moved vertices are set.
  void Complete(MeshPatch& patch);

  // The face vectors of the patch's triangles from the current positions. `positions` holds one
  // spare element past the mesh's vertices (its value does not matter): each is read 16 bytes wide.
  void UpdateFaces(const MeshPatch& patch, std::span<const engine::Vec3> positions);
  // The normals of the patch's normal vertices from the face vectors.
  void UpdateNormals(const MeshPatch& patch);
  // The normals of the patch's normal vertices as loaded (for a patch back at rest).
  void RestoreNormals(const MeshPatch& patch);

  std::span<const engine::Vec3> Normals() const { return normals_; }

 private:
  // x, y, z and a zero, aligned for one vector load.
  struct alignas(16) Lanes {
    float v[4];
  };

  void Face(int triangle, const engine::Vec3* positions);
  engine::Vec3 VertexNormal(int vertex) const;
  uint32_t NextMark();
  void ListNormalsForGather(MeshPatch& patch);

  std::vector<int> corners_;              // three vertex indices per triangle
  std::vector<int> vertexTriangleStart_;  // per vertex, where its triangles begin in vertexTriangles_
  std::vector<int> vertexTriangles_;      // each vertex's triangles in ascending order
  std::vector<Lanes> faces_;              // per triangle, its current face vector; then one of zeros
  std::vector<engine::Vec3> normals_;
  std::vector<engine::Vec3> restNormals_;
  // Marks of the patch being filled, so a triangle or vertex is listed once.
  std::vector<uint32_t> triangleMark_;
  std::vector<uint32_t> vertexMark_;
  uint32_t mark_ = 0;
  int maxTriangles_ = 0;                // the most triangles any vertex has
  std::vector<int> countOfTriangleCount_;  // scratch of listing the normals by triangle count
  std::vector<int> sortedNormals_;
};
