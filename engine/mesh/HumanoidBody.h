#pragma once
// A procedural humanoid: on creation it makes the bone nodes (child objects named as listed in
// HumanoidSkeleton.h: "Pelvis", "Spine", "Chest", "Head", "UpperArm.L", "LowerArm.L", "Hand.L",
// "UpperArm.R", "LowerArm.R", "Hand.R", "UpperLeg.L", "LowerLeg.L", "UpperLeg.R", "LowerLeg.R")
// in their rest pose, and a SkinnedMesh on its own object whose mesh is skinned to them.
// Bones that already exist under the expected parent (a cloned body) are reused, not duplicated.
// Colliders, ragdoll muscles and animation clips address the bones by these names.

#include <string_view>

#include "engine/math/Color.h"
#include "engine/mesh/HumanoidSkeleton.h"
#include "engine/object/Component.h"

namespace engine {

class SceneNode;
class SkinnedMesh;

class HumanoidBody : public ComponentOf<HumanoidBody> {
 public:
  // Editor fields.
  float height = 1.8f;
  Color color{0.85f, 0.65f, 0.5f, 1.0f};
  // The trunks (pelvis and thighs). Transparent: the cloth colour of a HumanoidRagdoll on the same
  // object, and skin all over without one.
  Color clothColor = Color::Clear();

  HumanoidBody() = default;
  explicit HumanoidBody(float h, Color c = Color{0.85f, 0.65f, 0.5f, 1.0f}) : height(h), color(c) {}

  void OnCreate() override { Build(); }
  // Makes or finds the bones and sets up the renderer (again, after changing the fields in code).
  void Build();

  SceneNode* Bone(HumanoidBone bone) const;
  SceneNode* Bone(std::string_view name) const;
  SkinnedMesh* Renderer() const;
  // The cloth colour the body is drawn with; transparent when it wears none.
  Color WornClothColor() const;
};

}  // namespace engine
