/*
 * Keeps vertex and index buffers for meshes, uploading them when a mesh is new or its version has
 * moved on. Get finds or creates the entry, refreshes what is stale and stamps it with the frame;
 * Sweep uses that stamp, and the weak reference, to drop entries. Both must therefore be given the
 * same frame counter, and it must not run backwards, because the unsigned age would wrap to a huge
 * number.
 */
#include "engine/window/MeshCache.h"

#include <cstddef>

#include "engine/mesh/Mesh.h"

namespace engine {

namespace {
constexpr uint64_t kUnusedFrames = 300;
}

MeshCache::~MeshCache() {
  for (auto& [key, entry] : entries_) Free(entry.gpu);
}

void MeshCache::Free(GpuMesh& gpu) {
  if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
  if (gpu.vbo) glDeleteBuffers(1, &gpu.vbo);
  if (gpu.ibo) glDeleteBuffers(1, &gpu.ibo);
  // Zeroed handles make the next Get generate and fill the buffers again.
  gpu = {};
}

void MeshCache::SetVertexLayout() {
  // A vertex is 10 floats, 40 bytes: position at byte 0, normal at 12, colour at 24. This has to
  // match the order in which Interleave writes.
  constexpr GLsizei stride = kFloatsPerVertex * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
}

void MeshCache::Interleave(const Mesh& mesh, const std::vector<Vec3>* positions, const std::vector<Vec3>* normals,
                           std::vector<float>& out) {
  const std::vector<Vec3>& p = positions ? *positions : mesh.Vertices();
  const std::vector<Vec3>& n = normals ? *normals : mesh.Normals();
  const std::vector<Color>& c = mesh.Colors();
  // The positions set the count, and out is resized rather than appended to. Missing normals
  // become up and missing colours white, so shorter arrays are never read past their end.
  const size_t count = p.size();
  out.resize(count * kFloatsPerVertex);
  float* w = out.data();
  for (size_t i = 0; i < count; ++i) {
    const Vec3 normal = i < n.size() ? n[i] : Vec3::Up();
    const Color colour = i < c.size() ? c[i] : Color::White();
    *w++ = p[i].x;
    *w++ = p[i].y;
    *w++ = p[i].z;
    *w++ = normal.x;
    *w++ = normal.y;
    *w++ = normal.z;
    *w++ = colour.r;
    *w++ = colour.g;
    *w++ = colour.b;
    *w++ = colour.a;
  }
}

// Returns null for a mesh with nothing to draw. Otherwise the pointer stays valid until the entry
// is erased by Sweep, since the map does not move its elements when it grows.
const GpuMesh* MeshCache::Get(const std::shared_ptr<Mesh>& mesh, bool withVertices, uint64_t frame) {
  if (!mesh || mesh->Triangles().empty() || mesh->VertexCount() == 0) return nullptr;
  Entry& entry = entries_[mesh.get()];
  if (entry.mesh.expired() || entry.mesh.lock() != mesh) {
    // A different mesh than the one these buffers were made for.
    Free(entry.gpu);
    entry.mesh = mesh;
  }
  entry.lastUsed = frame;
  GpuMesh& gpu = entry.gpu;
  // Decided before the index buffer is generated below; otherwise a new mesh whose version equals
  // the initial 0 would look already uploaded.
  const bool changed = !gpu.ibo || gpu.version != mesh->Version();
  if (!gpu.vao) {
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.ibo);
  }
  // The index buffer binding is stored in the bound vertex array, so this comes before any upload.
  glBindVertexArray(gpu.vao);
  if (changed) {
    const std::vector<int>& tris = mesh->Triangles();
    indices_.resize(tris.size());
    for (size_t i = 0; i < tris.size(); ++i) indices_[i] = static_cast<uint32_t>(tris[i]);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices_.size() * sizeof(uint32_t)),
                 indices_.data(), GL_STATIC_DRAW);
    gpu.indexCount = static_cast<GLsizei>(indices_.size());
    gpu.vertexCount = mesh->VertexCount();
    gpu.version = mesh->Version();
    // Marks the vertices stale without uploading them; a later call that wants them does so even
    // if the version has not changed again.
    gpu.vertices = false;
  }
  if (withVertices && !gpu.vertices) {
    if (!gpu.vbo) glGenBuffers(1, &gpu.vbo);
    Interleave(*mesh, nullptr, nullptr, scratch_);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(scratch_.size() * sizeof(float)), scratch_.data(),
                 GL_DYNAMIC_DRAW);
    SetVertexLayout();
    gpu.vertices = true;
  }
  glBindVertexArray(0);
  return &gpu;
}

void MeshCache::Sweep(uint64_t frame) {
  for (auto it = entries_.begin(); it != entries_.end();) {
    // A mesh last used at frame 100 is kept through frame 400 and freed at 401.
    if (it->second.mesh.expired() || frame - it->second.lastUsed > kUnusedFrames) {
      Free(it->second.gpu);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
