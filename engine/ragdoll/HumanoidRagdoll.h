#pragma once
// Builds a standing humanoid ragdoll under its object when created: the animated target skeleton
// under a child "Target" and the twelve physical parts, each with a collider, a PhysicsBody and a
// joint to its parent part, and fills the object's RagdollRig (added if missing) with their
// muscles in this order:
//   Pelvis, Spine, Chest, Head, UpperArm.L, LowerArm.L, UpperArm.R, LowerArm.R,
//   UpperLeg.L, LowerLeg.L, UpperLeg.R, LowerLeg.R.
// The parts form a tree of nodes like the targets (Pelvis under the object, Spine under Pelvis,
// ...), built before "Target" so that a search by name finds the physical part first. The object's
// node is at the feet and faces +z; .L parts are on the character's left (-x).
//
// An object that already has the parts (a clone of a built one) is not built again: the rig's
// muscles are refilled from the nodes it has.

#include <string>

#include "engine/math/Color.h"
#include "engine/object/Component.h"

namespace engine {

class RagdollRig;

class HumanoidRagdoll final : public ComponentOf<HumanoidRagdoll> {
 public:
  static constexpr int kPartCount = 12;
  static const char* const kPartNames[kPartCount];

  // Editor values.
  float height = 1.8f;        // metres, feet to crown; every length scales with it
  float partMass = 5.0f;      // kg of each part
  std::string partTag = "NPC";
  std::string partLayer;      // a layer name; empty or unknown keeps the object's layer
  Color skinColor{0.87f, 0.67f, 0.53f, 1.0f};  // for whatever draws the body
  Color clothColor{0.2f, 0.3f, 0.7f, 1.0f};

  RagdollRig* Rig() const;

  void OnCreate() override;

 private:
  void Build();
  void FillMuscles(RagdollRig& rig) const;
};

}  // namespace engine
