#pragma once
// A mesh bent by a skeleton. The mesh holds bind-space vertices (the renderer node's space when the
// bind poses were taken) with up to four bone weights each; Skin() moves them by the bones' current
// world transforms (linear blend skinning) into world-space vertices and normals for drawing.
//
// When it runs: the AnimationSystem marks every active renderer stale at the end of its Advance,
// after the animators have posed the bones, and the skinned arrays are computed when first read
// after that (by whatever draws them), so a headless run that draws nothing skins nothing. What
// components wrote during the frame (an impact ripple on the instance mesh) shows in that frame.

#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/mesh/Affine3.h"
#include "engine/mesh/MeshSlot.h"
#include "engine/object/Component.h"
#include "engine/object/NodeRef.h"

namespace engine {

class SkinnedMesh : public ComponentOf<SkinnedMesh> {
 public:
  // Editor fields. A vertex weight's bone index points into `bones`.
  std::vector<NodeRef> bones;
  Color color = Color::White();
  bool visible = true;

  const std::shared_ptr<Mesh>& SharedMesh() const { return mesh_.Shared(); }
  void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_.SetShared(std::move(mesh)); }
  // A private copy this renderer may write (bind-space vertices); null when there is no mesh.
  Mesh* InstanceMesh() { return mesh_.Instance(); }
  Mesh* GetMesh() const { return mesh_.Get(); }

  // Per bone, the inverse of its world transform times the renderer node's world transform, both
  // taken in the rest pose. Captured from the current pose on the first skinning if not set.
  const std::vector<Affine3>& BindPoses() const { return bindPoses_; }
  void SetBindPoses(std::vector<Affine3> poses) { bindPoses_ = std::move(poses); }
  void CaptureBindPoses();

  // Recomputes the skinned arrays from the mesh and the bones now. A missing bone (destroyed or
  // without a bind pose) and a vertex without weights follow the renderer node instead.
  void Skin();
  // The bones moved: the skinned arrays are recomputed when next read.
  void MarkStale() { stale_ = true; }
  bool HasBindPoses() const { return !bindPoses_.empty() && bindPoses_.size() == bones.size(); }
  const std::vector<Vec3>& SkinnedVertices() const {
    SkinIfStale();
    return skinnedVertices_;
  }
  const std::vector<Vec3>& SkinnedNormals() const {
    SkinIfStale();
    return skinnedNormals_;
  }

  void OnCreate() override;
  void OnDestroy() override;

 private:
  MeshSlot mesh_;
  std::vector<Affine3> bindPoses_;
  std::vector<Affine3> boneMatrices_;  // scratch, one per bone
  std::vector<Vec3> skinnedVertices_;
  std::vector<Vec3> skinnedNormals_;
  bool stale_ = false;

  void SkinIfStale() const {
    if (stale_) const_cast<SkinnedMesh*>(this)->Skin();
  }
};

}  // namespace engine
