/*
 * Builds a humanoid from the shared bone layout: bone nodes first, then a skinned renderer bound
 * to them, then a coloured mesh. Build can run again, because it looks for existing bones and an
 * existing renderer before making new ones. The bone list lives in the renderer, so the Bone
 * lookups go through it and depend on Build having filled it.
 */
#include "engine/mesh/HumanoidBody.h"

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/mesh/Affine3.h"
#include "engine/mesh/SkinnedMesh.h"
#include "engine/ragdoll/HumanoidRagdoll.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

// Searches one level only, and passes over a child awaiting destruction so that Build does not
// adopt a bone about to vanish.
SceneNode* DirectChild(const SceneNode& parent, std::string_view name) {
  for (SceneNode* c : parent.Children()) {
    if (c->Object().Name() == name && !c->Object().IsDestroyPending()) return c;
  }
  return nullptr;
}

// The bones the trunks cover.
bool UnderCloth(int bone) {
  const auto b = static_cast<HumanoidBone>(bone);
  return b == HumanoidBone::Pelvis || b == HumanoidBone::UpperLegL || b == HumanoidBone::UpperLegR;
}

// Looking at the first bone is enough because the humanoid mesh weights each vertex fully to one
// bone.
void Dress(Mesh& mesh, Color cloth) {
  std::vector<Color> colors = mesh.Colors();
  const std::vector<BoneWeight>& weights = mesh.BoneWeights();
  for (size_t v = 0; v < colors.size() && v < weights.size(); ++v) {
    if (UnderCloth(weights[v].bone[0])) colors[v] = cloth;
  }
  mesh.SetColors(colors);
}

}  // namespace

// Only alpha decides whether a colour counts as set. The ragdoll's colour may itself be
// transparent, which leaves the body undressed.
Color HumanoidBody::WornClothColor() const {
  if (clothColor.a > 0.0f) return clothColor;
  if (const HumanoidRagdoll* ragdoll = Object().GetComponent<HumanoidRagdoll>()) return ragdoll->clothColor;
  return Color::Clear();
}

void HumanoidBody::Build() {
  const auto& layout = HumanoidBones();
  const float k = height / 1.8f;
  std::vector<NodeRef> bones(layout.size());
  std::vector<Affine3> bindPoses(layout.size());
  for (size_t i = 0; i < layout.size(); ++i) {
    // Parents precede children in the layout, so the parent's entry in bones is already filled.
    SceneNode& parent = layout[i].parent < 0 ? Node() : *bones[static_cast<size_t>(layout[i].parent)].Get();
    SceneNode* bone = DirectChild(parent, layout[i].name);
    if (!bone) bone = &GetEngine().CreateObject(std::string(layout[i].name), &parent).Node();
    // Reused bones are reset too, so building again discards the current pose.
    bone->SetLocalPosition(layout[i].restOffset * k);
    bone->SetLocalRotation(Quat::Identity());
    bone->SetLocalScale(Vec3::One());
    bones[i] = NodeRef(bone);
    // The renderer sits on the body node, so a bind pose is the inverse of the bone's rest place.
    bindPoses[i] = Affine3::TRS(HumanoidRestPosition(static_cast<int>(i), height), Quat::Identity(), Vec3::One())
                       .Inverse();
  }
  SkinnedMesh* renderer = Object().GetComponent<SkinnedMesh>();
  if (!renderer) renderer = &Object().AddComponent<SkinnedMesh>();
  renderer->bones = std::move(bones);
  renderer->SetBindPoses(std::move(bindPoses));
  renderer->color = color;
  auto mesh = std::make_shared<Mesh>(BuildHumanoidMesh(height, color));
  // The ragdoll's colour is read here, once; a later change shows only after another Build.
  if (const Color cloth = WornClothColor(); cloth.a > 0.0f) Dress(*mesh, cloth);
  renderer->SetSharedMesh(std::move(mesh));
}

SceneNode* HumanoidBody::Bone(HumanoidBone bone) const {
  const SkinnedMesh* r = Renderer();
  const size_t i = static_cast<size_t>(bone);
  // A negative bone value becomes a huge index and fails the range check, giving null.
  return r && i < r->bones.size() ? r->bones[i].Get() : nullptr;
}

SceneNode* HumanoidBody::Bone(std::string_view name) const {
  const int i = HumanoidBoneIndex(name);
  return i < 0 ? nullptr : Bone(static_cast<HumanoidBone>(i));
}

SkinnedMesh* HumanoidBody::Renderer() const { return Object().GetComponent<SkinnedMesh>(); }

const RegisterComponent<HumanoidBody> kHumanoidBodyType{"HumanoidBody", [](auto& t) {
  t.Field("height", &HumanoidBody::height, "Standing height in world units; the skeleton and mesh scale with it");
  t.Field("color", &HumanoidBody::color, "Skin colour");
  t.Field("clothColor", &HumanoidBody::clothColor,
      "Colour of the trunks (pelvis and thighs); transparent: a ragdoll's cloth colour, else skin");
}};

}  // namespace engine
