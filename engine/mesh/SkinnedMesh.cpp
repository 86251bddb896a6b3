/*
 * Computes world-space vertices and normals from the bind-space mesh and the current bone
 * transforms. AnimationSystem, joined in OnCreate and left in OnDestroy, marks the renderer stale;
 * the next read of a skinned array then runs Skin(), which refills both arrays. Bind poses must
 * match the bone list in count, otherwise Skin() captures them from the pose it finds.
 */
#include "engine/mesh/SkinnedMesh.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

void SkinnedMesh::CaptureBindPoses() {
  const Affine3 root = WorldMatrix(Node());
  bindPoses_.resize(bones.size());
  for (size_t i = 0; i < bones.size(); ++i) {
    const SceneNode* bone = bones[i].Get();
    // Carries a vertex from the node's space into the bone's. With the node at x = 1 and the bone
    // at x = 3, unrotated, vertex x = 4 is 5 in the world and 2 from the bone; once the bone moves
    // to 6, the vertex lands at 8.
    bindPoses_[i] = bone ? WorldMatrix(*bone).Inverse() * root : Affine3::Identity();
  }
}

void SkinnedMesh::Skin() {
  // Cleared up front so that the early return for a missing mesh also counts as done and is not
  // repeated on each read.
  stale_ = false;
  const Mesh* mesh = mesh_.Get();
  if (!mesh) {
    skinnedVertices_.clear();
    skinnedNormals_.clear();
    return;
  }
  // Captured here, the current pose becomes the rest pose, so the mesh shows unbent until the
  // bones move.
  if (bindPoses_.size() != bones.size()) CaptureBindPoses();

  const Affine3 root = WorldMatrix(Node());
  boneMatrices_.resize(bones.size());
  for (size_t i = 0; i < bones.size(); ++i) {
    const SceneNode* bone = bones[i].Get();
    boneMatrices_[i] = bone ? WorldMatrix(*bone) * bindPoses_[i] : root;
  }

  const std::vector<Vec3>& vertices = mesh->Vertices();
  const std::vector<Vec3>& normals = mesh->Normals();
  const std::vector<BoneWeight>& weights = mesh->BoneWeights();
  const size_t n = vertices.size();
  const bool hasNormals = normals.size() == n;
  const bool hasWeights = weights.size() == n;
  const int boneCount = static_cast<int>(bones.size());
  skinnedVertices_.resize(n);
  skinnedNormals_.resize(n);

  Affine3 blended;
  for (size_t v = 0; v < n; ++v) {
    // The fallback: a vertex keeps the node's own transform unless a usable weight replaces it
    // below.
    const Affine3* m = &root;
    if (hasWeights && weights[v].weight[0] >= 1.0f && weights[v].bone[0] >= 0 && weights[v].bone[0] < boneCount) {
      m = &boneMatrices_[static_cast<size_t>(weights[v].bone[0])];  // rigid: the common case
    } else if (hasWeights) {
      const BoneWeight& bw = weights[v];
      blended = Affine3::Zero();
      float sum = 0.0f;
      int used = 0;
      int last = -1;
      for (int k = 0; k < 4; ++k) {
        const float w = bw.weight[k];
        const int b = bw.bone[k];
        if (w <= 0.0f || b < 0 || b >= boneCount) continue;
        blended.AddScaled(boneMatrices_[static_cast<size_t>(b)], w);
        sum += w;
        ++used;
        last = b;
      }
      // One usable bone takes over fully, whatever its weight: scaling 0.4 back up by 1 / 0.4
      // would give the same matrix.
      if (used == 1) {
        m = &boneMatrices_[static_cast<size_t>(last)];
      } else if (used > 1) {
        // Dropped influences or loose weights leave a sum other than 1, which would scale the
        // vertex about the world origin. Weights 0.5 and 0.3 become 0.625 and 0.375.
        if (sum != 1.0f) {
          Affine3 scaled = Affine3::Zero();
          scaled.AddScaled(blended, 1.0f / sum);
          blended = scaled;
        }
        m = &blended;
      }
    }
    skinnedVertices_[v] = m->MultiplyPoint(vertices[v]);
    skinnedNormals_[v] = hasNormals ? m->MultiplyVector(normals[v]).Normalized() : Vec3::Up();
  }
}

void SkinnedMesh::OnCreate() { AnimationSystem::Of(GetEngine()).AddRenderer(*this); }

void SkinnedMesh::OnDestroy() {
  // The system may already be gone here, in which case there is nothing to leave.
  if (auto* system = GetEngine().Service<AnimationSystem>()) system->RemoveRenderer(*this);
}

const RegisterComponent<SkinnedMesh> kSkinnedMeshType{"SkinnedMesh", [](auto& t) {
  t.Field("bones", &SkinnedMesh::bones, "The bone nodes; a vertex weight's bone index points into this list");
  t.Field("color", &SkinnedMesh::color, "Colour the mesh is drawn in");
  t.Field("visible", &SkinnedMesh::visible, "Draw the mesh");
}};

}  // namespace engine
