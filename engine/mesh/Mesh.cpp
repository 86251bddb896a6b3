/*
 * Edits a mesh's arrays and keeps the two marks its readers depend on: the version, which moves on
 * each successful write, and the stale flag, which position writes set so that Bounds() recomputes
 * the box when next asked. The setters do not resize one array to match another, so a caller that
 * changes the vertex count has to bring normals, colours and weights along itself. Append does
 * keep them aligned, by padding with defaults.
 */
#include "engine/mesh/Mesh.h"

#include <algorithm>

namespace engine {
namespace {

template <class T>
void Assign(std::vector<T>& out, std::span<const T> in) {
  // More than a saving: vector::assign must not be given a range of the vector itself. Callers
  // still move the version, since the values may have been edited in place.
  if (in.data() == out.data() && in.size() == out.size()) return;  // written back as read
  out.assign(in.begin(), in.end());
}

template <class T>
bool AssignAt(std::vector<T>& out, std::span<const int> indices, std::span<const T> in) {
  if (in.size() != out.size()) return false;
  const size_t n = out.size();
  T* dst = out.data();
  const T* src = in.data();
  for (const int i : indices) {
    if (static_cast<size_t>(i) < n) dst[i] = src[i];  // a negative index wraps past n
  }
  return true;
}

}  // namespace

void Mesh::SetVertices(std::span<const Vec3> vertices) {
  Assign(vertices_, vertices);
  boundsStale_ = true;
  ++version_;
}

void Mesh::SetNormals(std::span<const Vec3> normals) {
  Assign(normals_, normals);
  ++version_;
}

bool Mesh::SetVertices(std::span<const int> indices, std::span<const Vec3> vertices) {
  if (!AssignAt(vertices_, indices, vertices)) return false;
  boundsStale_ = true;
  ++version_;
  return true;
}

bool Mesh::SetNormals(std::span<const int> indices, std::span<const Vec3> normals) {
  if (!AssignAt(normals_, indices, normals)) return false;
  ++version_;
  return true;
}

std::span<Vec3> Mesh::EditVertices() {
  // Marked before the caller has written: a Bounds() call between this and the writes would cache
  // the old box.
  boundsStale_ = true;
  ++version_;
  return vertices_;
}

std::span<Vec3> Mesh::EditNormals() {
  ++version_;
  return normals_;
}

void Mesh::SetTriangles(std::span<const int> triangles) {
  // Only whole triangles are kept: 8 indices leave a remainder of 2, so the first 6 are stored.
  Assign(triangles_, triangles.first(triangles.size() - triangles.size() % 3));
  ++version_;
}

void Mesh::SetColors(std::span<const Color> colors) {
  Assign(colors_, colors);
  ++version_;
}

void Mesh::SetBoneWeights(std::span<const BoneWeight> weights) {
  Assign(boneWeights_, weights);
  ++version_;
}

void Mesh::RecalculateNormals() {
  const size_t n = vertices_.size();
  normals_.resize(n);
  std::fill(normals_.begin(), normals_.end(), Vec3{});
  for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
    const int a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
    // A bad index drops the whole triangle, so it neither reads past the vertices nor tilts the
    // normals of its valid corners.
    if (a < 0 || b < 0 || c < 0 || static_cast<size_t>(a) >= n || static_cast<size_t>(b) >= n ||
        static_cast<size_t>(c) >= n)
      continue;
    // The cross product's length is twice the area: summing it weights by area.
    const Vec3 face = Vec3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    normals_[a] += face;
    normals_[b] += face;
    normals_[c] += face;
  }
  for (Vec3& nrm : normals_) {
    const float len = nrm.Magnitude();
    // Vertices in no triangle, or whose faces cancel out, have a sum near zero that cannot be
    // normalised.
    nrm = len > 1e-12f ? nrm / len : Vec3::Up();
  }
  ++version_;
}

void Mesh::RecalculateBounds() { ComputeBounds(); }

void Mesh::ComputeBounds() const {
  boundsStale_ = false;
  if (vertices_.empty()) {
    bounds_ = {};
    return;
  }
  // Starting from a vertex keeps the origin out of the box: x values from 5 to 7 give 5 to 7, not
  // 0 to 7.
  Vec3 lo = vertices_[0], hi = vertices_[0];
  for (const Vec3& v : vertices_) {
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
  }
  bounds_ = engine::Bounds::FromMinMax(lo, hi);
}

void Mesh::Append(const Mesh& other) {
  // Taken before the insert, as the offset of the other's indices: with 4 vertices here, its index
  // 2 becomes 6.
  const int base = VertexCount();
  // Optional arrays stay aligned with the vertices once either mesh has them.
  const bool colours = !colors_.empty() || !other.colors_.empty();
  const bool weights = !boneWeights_.empty() || !other.boneWeights_.empty();
  const bool normals = !normals_.empty() || !other.normals_.empty();
  // Padding first makes the other's entries line up with its vertices: 4 uncoloured plus 3
  // coloured vertices give 4 whites, then the 3 colours.
  if (colours) colors_.resize(vertices_.size(), Color::White());
  if (weights) boneWeights_.resize(vertices_.size(), BoneWeight::Single(0));
  if (normals) normals_.resize(vertices_.size(), Vec3::Up());
  vertices_.insert(vertices_.end(), other.vertices_.begin(), other.vertices_.end());
  if (colours) {
    colors_.insert(colors_.end(), other.colors_.begin(), other.colors_.end());
    // The opposite case: the other mesh has no colours, or too few, and its vertices get white.
    colors_.resize(vertices_.size(), Color::White());
  }
  if (weights) {
    boneWeights_.insert(boneWeights_.end(), other.boneWeights_.begin(), other.boneWeights_.end());
    boneWeights_.resize(vertices_.size(), BoneWeight::Single(0));
  }
  if (normals) {
    normals_.insert(normals_.end(), other.normals_.begin(), other.normals_.end());
    normals_.resize(vertices_.size(), Vec3::Up());
  }
  for (int i : other.triangles_) triangles_.push_back(i + base);
  boundsStale_ = true;
  ++version_;
}

}  // namespace engine
