#pragma once
// GPU copies of the scene's meshes. A mesh is uploaded when first drawn and again when its version
// changes (a ripple writing the vertices); a mesh that no longer exists has its buffers freed on the
// next sweep. Entries are keyed by the mesh and hold a weak reference to it, so a new mesh at the
// address of a freed one is never taken for the old one. Needs a current GL context for its life.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/window/GlTarget.h"

namespace engine {

class Mesh;
struct Vec3;

struct GpuMesh {
  GLuint vao = 0;  // interleaved position, normal, colour (10 floats a vertex) and the triangles
  GLuint vbo = 0;
  GLuint ibo = 0;
  GLsizei indexCount = 0;
  int vertexCount = 0;
  uint64_t version = 0;
  bool vertices = false;  // the vertex buffer holds this version's vertices
};

class MeshCache {
 public:
  static constexpr int kFloatsPerVertex = 10;

  MeshCache() = default;
  ~MeshCache();
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;

  // The mesh's buffers, brought up to date. `withVertices` false uploads the triangles only (a
  // skinned mesh, whose vertices are streamed each frame).
  const GpuMesh* Get(const std::shared_ptr<Mesh>& mesh, bool withVertices, uint64_t frame);
  // Frees the buffers of meshes that are gone or have not been drawn for a while.
  void Sweep(uint64_t frame);
  int Size() const { return static_cast<int>(entries_.size()); }

  // Writes a mesh's vertices interleaved as the buffers take them, with the given positions and
  // normals (a skinned renderer's) or the mesh's own.
  static void Interleave(const Mesh& mesh, const std::vector<Vec3>* positions,
                         const std::vector<Vec3>* normals, std::vector<float>& out);
  // Points a vertex array at an interleaved buffer (bound as GL_ARRAY_BUFFER).
  static void SetVertexLayout();

 private:
  struct Entry {
    GpuMesh gpu;
    std::weak_ptr<Mesh> mesh;
    uint64_t lastUsed = 0;
  };
  static void Free(GpuMesh& gpu);

  std::unordered_map<const Mesh*, Entry> entries_;
  std::vector<float> scratch_;
  std::vector<uint32_t> indices_;
};

}  // namespace engine
