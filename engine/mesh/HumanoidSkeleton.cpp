/*
 * Holds the humanoid's joint offsets and body solids as two tables, and derives names, paths, rest
 * positions and the surface mesh from them. Parent links are indices into the joint table, so a
 * path or a rest position comes from climbing them until -1. The mesh builder places one solid at
 * each bone's rest position and weights it to that bone's index, which ties both tables to the
 * same order.
 */
#include "engine/mesh/HumanoidSkeleton.h"

#include <vector>

#include "engine/mesh/Affine3.h"
#include "engine/mesh/PrimitiveMeshes.h"

namespace engine {
namespace {

// Both tables are measured for this height; other heights scale them evenly.
constexpr float kReferenceHeight = 1.8f;

enum class Solid { Ellipsoid, Capsule };

// The solid of a bone, in the bone's own space at the reference height.
struct BoneSolid {
  Solid kind;
  Vec3 center;
  Vec3 radii;     // ellipsoid: radii; capsule: x = radius, y = full length
};

// Indexed by bone number, so the rows must follow the enum's order. Capsules run past their joints
// to overlap the next solid: the upper arm spans y = 0.03 to -0.31, while the elbow is at -0.29.
constexpr BoneSolid kSolids[kHumanoidBoneCount] = {
    {Solid::Ellipsoid, {0.0f, 0.0f, 0.0f}, {0.17f, 0.10f, 0.11f}},     // Pelvis
    {Solid::Ellipsoid, {0.0f, 0.11f, 0.0f}, {0.15f, 0.14f, 0.10f}},    // Spine
    {Solid::Ellipsoid, {0.0f, 0.13f, 0.0f}, {0.20f, 0.17f, 0.12f}},    // Chest
    {Solid::Ellipsoid, {0.0f, 0.12f, 0.01f}, {0.10f, 0.12f, 0.11f}},   // Head
    {Solid::Capsule, {0.0f, -0.14f, 0.0f}, {0.05f, 0.34f, 0.0f}},      // UpperArm.L
    {Solid::Capsule, {0.0f, -0.13f, 0.0f}, {0.045f, 0.31f, 0.0f}},     // LowerArm.L
    {Solid::Ellipsoid, {0.0f, -0.06f, 0.0f}, {0.05f, 0.06f, 0.05f}},   // Hand.L
    {Solid::Capsule, {0.0f, -0.14f, 0.0f}, {0.05f, 0.34f, 0.0f}},      // UpperArm.R
    {Solid::Capsule, {0.0f, -0.13f, 0.0f}, {0.045f, 0.31f, 0.0f}},     // LowerArm.R
    {Solid::Ellipsoid, {0.0f, -0.06f, 0.0f}, {0.05f, 0.06f, 0.05f}},   // Hand.R
    {Solid::Capsule, {0.0f, -0.215f, 0.0f}, {0.075f, 0.50f, 0.0f}},    // UpperLeg.L
    {Solid::Capsule, {0.0f, -0.22f, 0.0f}, {0.06f, 0.48f, 0.0f}},      // LowerLeg.L
    {Solid::Capsule, {0.0f, -0.215f, 0.0f}, {0.075f, 0.50f, 0.0f}},    // UpperLeg.R
    {Solid::Capsule, {0.0f, -0.22f, 0.0f}, {0.06f, 0.48f, 0.0f}},      // LowerLeg.R
};

}  // namespace

const std::array<HumanoidBoneInfo, kHumanoidBoneCount>& HumanoidBones() {
  // A row's position must equal its enum value, since lookups and parent indices use it directly.
  // A new bone therefore also needs later parent indices shifted.
  static const std::array<HumanoidBoneInfo, kHumanoidBoneCount> bones = {{
      {HumanoidBone::Pelvis, "Pelvis", -1, {0.0f, 0.95f, 0.0f}},
      {HumanoidBone::Spine, "Spine", 0, {0.0f, 0.12f, 0.0f}},
      {HumanoidBone::Chest, "Chest", 1, {0.0f, 0.22f, 0.0f}},
      {HumanoidBone::Head, "Head", 2, {0.0f, 0.28f, 0.0f}},
      {HumanoidBone::UpperArmL, "UpperArm.L", 2, {-0.22f, 0.20f, 0.0f}},
      {HumanoidBone::LowerArmL, "LowerArm.L", 4, {0.0f, -0.29f, 0.0f}},
      {HumanoidBone::HandL, "Hand.L", 5, {0.0f, -0.27f, 0.0f}},
      {HumanoidBone::UpperArmR, "UpperArm.R", 2, {0.22f, 0.20f, 0.0f}},
      {HumanoidBone::LowerArmR, "LowerArm.R", 7, {0.0f, -0.29f, 0.0f}},
      {HumanoidBone::HandR, "Hand.R", 8, {0.0f, -0.27f, 0.0f}},
      {HumanoidBone::UpperLegL, "UpperLeg.L", 0, {-0.10f, -0.05f, 0.0f}},
      {HumanoidBone::LowerLegL, "LowerLeg.L", 10, {0.0f, -0.43f, 0.0f}},
      {HumanoidBone::UpperLegR, "UpperLeg.R", 0, {0.10f, -0.05f, 0.0f}},
      {HumanoidBone::LowerLegR, "LowerLeg.R", 12, {0.0f, -0.43f, 0.0f}},
  }};
  return bones;
}

std::string_view HumanoidBoneName(HumanoidBone bone) { return HumanoidBones()[static_cast<size_t>(bone)].name; }

int HumanoidBoneIndex(std::string_view name) {
  const auto& bones = HumanoidBones();
  for (size_t i = 0; i < bones.size(); ++i) {
    if (bones[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

std::string HumanoidBonePath(HumanoidBone bone) {
  const auto& bones = HumanoidBones();
  std::string path;
  // Climbs from the bone to the root and puts each name in front: "LowerLeg.L", then
  // "UpperLeg.L/LowerLeg.L", then "Pelvis/UpperLeg.L/LowerLeg.L".
  for (int b = static_cast<int>(bone); b >= 0; b = bones[static_cast<size_t>(b)].parent) {
    const std::string_view name = bones[static_cast<size_t>(b)].name;
    path = path.empty() ? std::string(name) : std::string(name) + "/" + path;
  }
  return path;
}

Vec3 HumanoidRestPosition(int bone, float height) {
  const auto& bones = HumanoidBones();
  Vec3 p;
  // Adding offsets is enough because no rest pose bone is rotated or scaled. The chest is at 0.95
  // + 0.12 + 0.22 = 1.29 for height 1.8.
  for (int b = bone; b >= 0; b = bones[static_cast<size_t>(b)].parent) p += bones[static_cast<size_t>(b)].restOffset;
  return p * (height / kReferenceHeight);
}

Mesh BuildHumanoidMesh(float height, Color color) {
  const float k = height / kReferenceHeight;
  Mesh body("Humanoid");
  for (int b = 0; b < kHumanoidBoneCount; ++b) {
    const BoneSolid& s = kSolids[b];
    Mesh part;
    Affine3 place;
    if (s.kind == Solid::Ellipsoid) {
      part = MakeSphereMesh(1.0f, 12, 8);
      // The unit sphere is stretched to the three radii here, which takes a scale per axis.
      place = Affine3::TRS(HumanoidRestPosition(b, height) + s.center * k, Quat::Identity(), s.radii * k);
    } else {
      // A capsule is built at its final size, because stretching it along y would deform its round
      // caps; the matrix then only moves it.
      part = MakeCapsuleMesh(s.radii.x * k, s.radii.y * k, 10, 6);
      place = Affine3::TRS(HumanoidRestPosition(b, height) + s.center * k, Quat::Identity(), Vec3::One());
    }
    TransformMesh(part, place);
    // Weights and colours need one entry per vertex and must be set before Append, which would
    // otherwise give these vertices to bone 0.
    const std::vector<BoneWeight> weights(static_cast<size_t>(part.VertexCount()), BoneWeight::Single(b));
    part.SetBoneWeights(weights);
    const std::vector<Color> colors(static_cast<size_t>(part.VertexCount()), color);
    part.SetColors(colors);
    body.Append(part);
  }
  return body;
}

}  // namespace engine
