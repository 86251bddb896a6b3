#include "engine/ragdoll/HumanoidRagdoll.h"

#include <string_view>

#include "engine/core/Engine.h"
#include "engine/object/LayerTable.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/components/BoxCollider.h"
#include "engine/physics/components/CapsuleCollider.h"
#include "engine/physics/components/PhysicsBody.h"
#include "engine/ragdoll/RagdollRig.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

const RegisterComponent<HumanoidRagdoll> kHumanoidRagdollType{"HumanoidRagdoll", [](auto& t) {
  t.Field("height", &HumanoidRagdoll::height, "Metres from feet to crown; every length of the body scales with it");
  t.Field("partMass", &HumanoidRagdoll::partMass, "Mass of each of the twelve parts, kg");
  t.Field("partTag", &HumanoidRagdoll::partTag, "Tag given to every part");
  t.Field("partLayer", &HumanoidRagdoll::partLayer,
      "Layer name given to every part (empty or unknown: the object's layer)");
  t.Field("skinColor", &HumanoidRagdoll::skinColor, "Not read by the engine");
  t.Field("clothColor", &HumanoidRagdoll::clothColor,
      "Trunks colour a HumanoidBody on the object draws when it sets none of its own");
}};

constexpr float kReferenceHeight = 1.8f;
constexpr Vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr Vec3 kDown{0.0f, -1.0f, 0.0f};

enum class PartShape { Box, Capsule };
constexpr PartShape kBox = PartShape::Box;
constexpr PartShape kCapsule = PartShape::Capsule;

// One part of a 1.8 m figure standing on the origin, facing +z. The part's node sits at its joint
// with the parent part; the shape hangs from there along the bone. The joints are those of the
// procedural humanoid skeleton's rest pose, so that its skin can be bound to the parts.
struct PartSpec {
  int parent;
  Vec3 joint;  // in the figure's frame
  PartShape shape;
  Vec3 size;  // box: full extents; capsule: radius, total height, unused
  Vec3 center;
  Vec3 twistAxis;
  float twist;   // the twist range is +-twist
  float swingY;  // across the bone, about the figure's left-right axis (bending forward and back)
  float swingZ;  // across the bone, about the figure's forward axis (sideways)
};

// In the order of HumanoidRagdoll::kPartNames.
constexpr PartSpec kParts[HumanoidRagdoll::kPartCount] = {
    {-1, {0.0f, 0.95f, 0.0f}, kBox, {0.32f, 0.20f, 0.22f}, {0.0f, 0.0f, 0.0f}, kUp, 0, 0, 0},
    {0, {0.0f, 1.07f, 0.0f}, kBox, {0.28f, 0.22f, 0.20f}, {0.0f, 0.11f, 0.0f}, kUp, 20, 25, 20},
    {1, {0.0f, 1.29f, 0.0f}, kBox, {0.36f, 0.28f, 0.22f}, {0.0f, 0.14f, 0.0f}, kUp, 20, 20, 15},
    {2, {0.0f, 1.57f, 0.0f}, kCapsule, {0.10f, 0.24f, 0}, {0.0f, 0.12f, 0.0f}, kUp, 45, 40, 30},
    {2, {-0.22f, 1.49f, 0.0f}, kCapsule, {0.05f, 0.30f, 0}, {0.0f, -0.145f, 0.0f}, kDown, 45, 80, 80},
    // The forearm's capsule takes in the hand.
    {4, {-0.22f, 1.20f, 0.0f}, kCapsule, {0.045f, 0.36f, 0}, {0.0f, -0.17f, 0.0f}, kDown, 30, 75, 5},
    {2, {0.22f, 1.49f, 0.0f}, kCapsule, {0.05f, 0.30f, 0}, {0.0f, -0.145f, 0.0f}, kDown, 45, 80, 80},
    {6, {0.22f, 1.20f, 0.0f}, kCapsule, {0.045f, 0.36f, 0}, {0.0f, -0.17f, 0.0f}, kDown, 30, 75, 5},
    {0, {-0.10f, 0.90f, 0.0f}, kCapsule, {0.075f, 0.46f, 0}, {0.0f, -0.215f, 0.0f}, kDown, 20, 60, 30},
    {8, {-0.10f, 0.47f, 0.0f}, kCapsule, {0.06f, 0.46f, 0}, {0.0f, -0.235f, 0.0f}, kDown, 5, 70, 5},
    {0, {0.10f, 0.90f, 0.0f}, kCapsule, {0.075f, 0.46f, 0}, {0.0f, -0.215f, 0.0f}, kDown, 20, 60, 30},
    {10, {0.10f, 0.47f, 0.0f}, kCapsule, {0.06f, 0.46f, 0}, {0.0f, -0.235f, 0.0f}, kDown, 5, 70, 5},
};

constexpr const char* kTargetRoot = "Target";

SceneNode* DirectChild(const SceneNode& node, std::string_view name) {
  for (SceneNode* c : node.Children()) {
    if (c->Object().Name() == name) return c;
  }
  return nullptr;
}

// A part by name among the object's descendants outside the target skeleton.
SceneNode* FindPart(const SceneNode& root, const SceneNode* targets, std::string_view name) {
  for (SceneNode* c : root.Children()) {
    if (c == targets) continue;
    if (c->Object().Name() == name) return c;
    if (SceneNode* found = c->Find(name)) return found;
  }
  return nullptr;
}

}  // namespace

const char* const HumanoidRagdoll::kPartNames[kPartCount] = {
    "Pelvis", "Spine", "Chest", "Head", "UpperArm.L", "LowerArm.L", "UpperArm.R", "LowerArm.R",
    "UpperLeg.L", "LowerLeg.L", "UpperLeg.R", "LowerLeg.R"};

RagdollRig* HumanoidRagdoll::Rig() const { return Object().GetComponent<RagdollRig>(); }

void HumanoidRagdoll::OnCreate() {
  RagdollRig* rig = Rig();
  if (!rig) rig = &Object().AddComponent<RagdollRig>();
  const SceneNode& root = Node();
  if (!DirectChild(root, kTargetRoot) && !DirectChild(root, kPartNames[0])) Build();
  FillMuscles(*rig);
  rig->Rebuild();
}

void HumanoidRagdoll::Build() {
  Engine& engine = GetEngine();
  const float s = height > 0.0f ? height / kReferenceHeight : 1.0f;
  const int layer = LayerTable::NameToLayer(partLayer);
  // One batch: each part's hooks run once its values are all set, so every body is made once.
  engine.BeginBatch();
  SceneObject* parts[kPartCount] = {};
  for (int i = 0; i < kPartCount; ++i) {
    const PartSpec& spec = kParts[i];
    SceneNode& parent = spec.parent < 0 ? Node() : parts[spec.parent]->Node();
    SceneObject& part = engine.CreateObject(kPartNames[i], &parent);
    const Vec3 from = spec.parent < 0 ? Vec3::Zero() : kParts[spec.parent].joint;
    part.Node().SetLocalPosition((spec.joint - from) * s);
    part.SetTag(partTag);
    part.SetLayer(layer >= 0 ? layer : Object().Layer());
    auto& body = part.AddComponent<PhysicsBody>();
    body.mass = partMass;
    if (spec.shape == PartShape::Box) {
      auto& box = part.AddComponent<BoxCollider>();
      box.size = spec.size * s;
      box.center = spec.center * s;
    } else {
      auto& capsule = part.AddComponent<CapsuleCollider>();
      capsule.radius = spec.size.x * s;
      capsule.height = spec.size.y * s;
      capsule.center = spec.center * s;
    }
    parts[i] = &part;
  }
  SceneObject& targetRoot = engine.CreateObject(kTargetRoot, &Node());
  SceneObject* targets[kPartCount] = {};
  for (int i = 0; i < kPartCount; ++i) {
    const PartSpec& spec = kParts[i];
    SceneNode& parent = spec.parent < 0 ? targetRoot.Node() : targets[spec.parent]->Node();
    SceneObject& target = engine.CreateObject(kPartNames[i], &parent);
    const Vec3 from = spec.parent < 0 ? Vec3::Zero() : kParts[spec.parent].joint;
    target.Node().SetLocalPosition((spec.joint - from) * s);
    targets[i] = &target;
  }
  engine.EndBatch();
}

void HumanoidRagdoll::FillMuscles(RagdollRig& rig) const {
  const SceneNode& root = Node();
  const SceneNode* targetRoot = DirectChild(root, kTargetRoot);
  rig.muscles.clear();
  rig.muscles.reserve(kPartCount);
  for (int i = 0; i < kPartCount; ++i) {
    const PartSpec& spec = kParts[i];
    Muscle m;
    m.name = kPartNames[i];
    if (SceneNode* part = FindPart(root, targetRoot, m.name)) {
      m.physicsBody = part->Object().GetComponent<PhysicsBody>();
      m.collider = part->Object().GetComponent<Collider>();
    }
    if (targetRoot) m.target = targetRoot->Find(m.name);
    m.parent = spec.parent;
    m.twistAxis = spec.twistAxis;
    m.twistMin = -spec.twist;
    m.twistMax = spec.twist;
    m.swingY = spec.swingY;
    m.swingZ = spec.swingZ;
    rig.muscles.push_back(std::move(m));
  }
}

}  // namespace engine
