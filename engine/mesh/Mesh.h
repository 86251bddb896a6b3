#pragma once
// Vertex arrays of a drawable surface: positions, normals, triangles (three vertex indices each),
// optional colours and, for skinned meshes, per-vertex bone weights. Meshes are shared between
// renderers through shared_ptr; a component that edits a mesh takes its own copy first (Clone).
// Writes of arrays of an unchanged size reuse the storage, so per-frame edits allocate nothing.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/mesh/BoneWeight.h"
#include "engine/mesh/Bounds.h"

namespace engine {

class Mesh {
 public:
  Mesh() = default;
  explicit Mesh(std::string name) : name_(std::move(name)) {}

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  // A copy with its own arrays (its version starts where this one's is).
  std::shared_ptr<Mesh> Clone() const { return std::make_shared<Mesh>(*this); }

  int VertexCount() const { return static_cast<int>(vertices_.size()); }
  const std::vector<Vec3>& Vertices() const { return vertices_; }
  const std::vector<Vec3>& Normals() const { return normals_; }
  const std::vector<int>& Triangles() const { return triangles_; }
  const std::vector<Color>& Colors() const { return colors_; }
  const std::vector<BoneWeight>& BoneWeights() const { return boneWeights_; }

  // Positions; the bounds follow. Normals keep their values until recomputed or set.
  void SetVertices(std::span<const Vec3> vertices);
  void SetNormals(std::span<const Vec3> normals);
  // Only the listed vertices' positions (normals), read from an array of the mesh's size at the
  // same indices; the other vertices keep theirs. For edits that move a few vertices a frame: the
  // cost follows the list, not the mesh. An array of another size writes nothing and returns
  // false; indices outside the mesh are skipped.
  bool SetVertices(std::span<const int> indices, std::span<const Vec3> vertices);
  bool SetNormals(std::span<const int> indices, std::span<const Vec3> normals);
  // The positions (normals) to write in place, for code that rewrites some of them every frame:
  // the version moves (and the bounds go stale) on this call, so write before the mesh is next
  // drawn or read and keep the span no longer than that.
  std::span<Vec3> EditVertices();
  std::span<Vec3> EditNormals();
  // Indices must be below the vertex count; a count that is not a multiple of 3 drops the rest.
  void SetTriangles(std::span<const int> triangles);
  void SetColors(std::span<const Color> colors);
  void SetBoneWeights(std::span<const BoneWeight> weights);

  // Smooth normals: each vertex gets the sum of its triangles' normals weighted by their areas,
  // normalised. Vertices in no triangle get (0, 1, 0).
  void RecalculateNormals();
  void RecalculateBounds();
  // Computed when first asked for after the positions changed.
  const engine::Bounds& Bounds() const {
    if (boundsStale_) ComputeBounds();
    return bounds_;
  }

  // Grows on every write; drawing code re-uploads a mesh whose version changed.
  uint64_t Version() const { return version_; }

  // Appends another mesh's geometry (used by the procedural builders).
  void Append(const Mesh& other);

 private:
  std::string name_;
  std::vector<Vec3> vertices_;
  std::vector<Vec3> normals_;
  std::vector<int> triangles_;
  std::vector<Color> colors_;
  std::vector<BoneWeight> boneWeights_;
  void ComputeBounds() const;

  // Bounds are a cache of the positions: filled in on demand, so writes of a few vertices a frame
  // do not pay for a pass over all of them.
  mutable engine::Bounds bounds_;
  mutable bool boundsStale_ = false;
  uint64_t version_ = 0;
};

}  // namespace engine
