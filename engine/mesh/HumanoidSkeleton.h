#pragma once
// The bone layout of the procedural humanoid and its skinned mesh. The character stands on its
// node's origin facing +z; its left side is -x. Bones, parent first:
//
//   Pelvis -> Spine -> Chest -> Head
//                      Chest -> UpperArm.L -> LowerArm.L -> Hand.L
//                      Chest -> UpperArm.R -> LowerArm.R -> Hand.R
//   Pelvis -> UpperLeg.L -> LowerLeg.L
//   Pelvis -> UpperLeg.R -> LowerLeg.R
//
// In the rest pose every bone has the identity rotation, arms hang straight down, and each bone's
// node sits at the joint where its segment starts (a shoulder, an elbow, a hip, a knee).

#include <array>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/mesh/Mesh.h"

namespace engine {

enum class HumanoidBone {
  Pelvis,
  Spine,
  Chest,
  Head,
  UpperArmL,
  LowerArmL,
  HandL,
  UpperArmR,
  LowerArmR,
  HandR,
  UpperLegL,
  LowerLegL,
  UpperLegR,
  LowerLegR,
};

inline constexpr int kHumanoidBoneCount = 14;

struct HumanoidBoneInfo {
  HumanoidBone bone;
  std::string_view name;
  int parent;         // index of the parent bone; -1 for the pelvis (child of the body node)
  Vec3 restOffset;    // local position under the parent, for a body 1.8 units tall
};

// Parents come before their children.
const std::array<HumanoidBoneInfo, kHumanoidBoneCount>& HumanoidBones();
std::string_view HumanoidBoneName(HumanoidBone bone);
// The bone's index, or -1 for a name that is not one of the list.
int HumanoidBoneIndex(std::string_view name);
// The bone's path of node names below the body node ("Pelvis/Spine/Chest/UpperArm.L"), as clip
// tracks of an animator on the body node name it.
std::string HumanoidBonePath(HumanoidBone bone);
// Rest position of a bone relative to the body node, for a body of the given height.
Vec3 HumanoidRestPosition(int bone, float height);

// The body surface: one solid per bone, each vertex weighted fully to its bone, in the body node's
// space at rest, coloured `color`.
Mesh BuildHumanoidMesh(float height, Color color);

}  // namespace engine
