/*
 * Checks a generated humanoid body: the bone tree it builds under its object, the skin that
 * follows those bones, and the colours of that skin. Tests add a HumanoidBody to an object in an
 * Engine of their own; where the pose matters they turn a bone or attach an Animator, run frames
 * and then read the skinned vertices. Vertices are tied to bones through the first index of their
 * BoneWeight, which is compared with HumanoidBoneIndex or with the order of the HumanoidBone
 * values.
 */
#include "engine/mesh/HumanoidBody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorBinding.h"
#include "engine/core/Engine.h"
#include "engine/mesh/SkinnedMesh.h"
#include "engine/ragdoll/HumanoidRagdoll.h"

namespace engine {
namespace {

// Walks the whole subtree and counts the root itself too, so a result of 1 means the name is
// unique there.
int CountNamed(const SceneNode& root, std::string_view name) {
  int n = root.Object().Name() == name ? 1 : 0;
  for (const SceneNode* c : root.Children()) n += CountNamed(*c, name);
  return n;
}

TEST(HumanoidBody, BuildsTheNamedBoneTreeInTheRestPose) {
  Engine engine;
  SceneObject& enemy = engine.CreateObject("Enemy");
  HumanoidBody& body = enemy.AddComponent<HumanoidBody>();
  // Pairs of a bone and the object its node must hang from. The pelvis hangs straight from the
  // object that owns the component, hence "Enemy".
  const std::vector<std::pair<std::string, std::string>> parentOf = {
      {"Pelvis", "Enemy"},          {"Spine", "Pelvis"},          {"Chest", "Spine"},
      {"Head", "Chest"},            {"UpperArm.L", "Chest"},      {"LowerArm.L", "UpperArm.L"},
      {"Hand.L", "LowerArm.L"},     {"UpperArm.R", "Chest"},      {"LowerArm.R", "UpperArm.R"},
      {"Hand.R", "LowerArm.R"},     {"UpperLeg.L", "Pelvis"},     {"LowerLeg.L", "UpperLeg.L"},
      {"UpperLeg.R", "Pelvis"},     {"LowerLeg.R", "UpperLeg.R"},
  };
  for (const auto& [bone, parent] : parentOf) {
    SceneNode* n = body.Bone(bone);
    // Fatal, because the next line dereferences n.
    ASSERT_NE(n, nullptr) << bone;
    EXPECT_EQ(n->Parent()->Object().Name(), parent) << bone;
  }
  // The path starts below the owning object and leaves "Enemy" out, so it resolves from
  // enemy.Node().
  EXPECT_EQ(HumanoidBonePath(HumanoidBone::HandL), "Pelvis/Spine/Chest/UpperArm.L/LowerArm.L/Hand.L");
  EXPECT_EQ(FindNodeByPath(enemy.Node(), HumanoidBonePath(HumanoidBone::LowerLegR)), body.Bone("LowerLeg.R"));
  // No frame has been run: the bones must stand in the rest pose as soon as the component is
  // added.
  EXPECT_GT(body.Bone("Head")->Position().y, 1.5f);
  EXPECT_LT(body.Bone("UpperArm.L")->Position().x, 0.0f);  // its left is -x, facing +z
  EXPECT_GT(body.Bone("UpperArm.R")->Position().x, 0.0f);
}

TEST(HumanoidBody, ItsSkinFollowsItsBones) {
  Engine engine;
  SceneObject& enemy = engine.CreateObject("Enemy");
  enemy.Node().SetPosition({0, 0, 4});
  HumanoidBody& body = enemy.AddComponent<HumanoidBody>();
  engine.RunFrame();
  SkinnedMesh* r = body.Renderer();
  ASSERT_NE(r, nullptr);
  const Mesh& mesh = *r->GetMesh();
  // A copy, since the same renderer is skinned again below and compared with these values.
  const std::vector<Vec3> rest = r->SkinnedVertices();
  ASSERT_EQ(rest.size(), mesh.Vertices().size());
  for (size_t i = 0; i < rest.size(); ++i) {
    // The body is unturned and stands at z = 4, so a mesh vertex at (0.1, 1, 0) must be skinned to
    // (0.1, 1, 4).
    ASSERT_NEAR((rest[i] - (mesh.Vertices()[i] + Vec3(0, 0, 4))).Magnitude(), 0.0f, 1e-4f);
  }
  // The weight's index selects from the renderer's bones, so it has to stay below their count.
  for (const BoneWeight& w : mesh.BoneWeights()) ASSERT_LT(w.bone[0], static_cast<int>(r->bones.size()));

  // Raise the left arm forward: the left hand moves, the right hand and the feet do not.
  body.Bone("UpperArm.L")->SetLocalRotation(Quat::Euler(-90, 0, 0));
  engine.RunFrame();
  const int leftHand = HumanoidBoneIndex("Hand.L");
  const int rightHand = HumanoidBoneIndex("Hand.R");
  const int shin = HumanoidBoneIndex("LowerLeg.L");
  float leftMoved = 0.0f, othersMoved = 0.0f;
  for (size_t i = 0; i < rest.size(); ++i) {
    // The largest distance is kept for each group: one hand vertex past the threshold is enough
    // for the left, while a single moved vertex fails the others.
    const float d = (r->SkinnedVertices()[i] - rest[i]).Magnitude();
    const int b = mesh.BoneWeights()[i].bone[0];
    if (b == leftHand) leftMoved = std::max(leftMoved, d);
    if (b == rightHand || b == shin) othersMoved = std::max(othersMoved, d);
  }
  EXPECT_GT(leftMoved, 0.4f);
  // Compared exactly: neither bone hangs below UpperArm.L, so nothing that places their vertices
  // has changed between the two frames.
  EXPECT_EQ(othersMoved, 0.0f);
  // The body stands at z = 4, so this asks for the hand to be more than 0.3 in front of it.
  EXPECT_GT(body.Bone("Hand.L")->Position().z, 4.3f);
}

TEST(HumanoidBody, AnAnimatorPosesTheBonesBeforeTheSkinIsComputedInTheSameFrame) {
  Engine engine;
  SceneObject& enemy = engine.CreateObject("Enemy");
  HumanoidBody& body = enemy.AddComponent<HumanoidBody>();
  AnimatorGraph g;
  AnimatorState wave;
  wave.name = "Wave";
  wave.loop = true;
  wave.inlineClip.length = 1.0f;
  // The arm turns from 0 to 150 degrees at half a second and back by the end; equal first and last
  // keys let the loop restart without a jump. The track finds its bone by the path below the
  // animator's object.
  wave.inlineClip.tracks.push_back({HumanoidBonePath(HumanoidBone::UpperArmR), ClipProperty::LocalEulerAngles,
                                    {{0.0f, {0, 0, 0}}, {0.5f, {0, 0, 150}}, {1.0f, {0, 0, 0}}}});
  g.states.push_back(wave);
  enemy.AddComponent<Animator>().SetGraph(g);
  engine.RunFrames(20);
  SkinnedMesh* r = body.Renderer();
  // Copied before Skin() computes the vertices afresh. Had the frame skinned first and animated
  // afterwards, these would show the previous pose and differ from the second result.
  const std::vector<Vec3> skinned = r->SkinnedVertices();
  r->Skin();  // again, now: the frame's skinning already saw this frame's pose
  for (size_t i = 0; i < skinned.size(); ++i) ASSERT_EQ(skinned[i], r->SkinnedVertices()[i]);
  EXPECT_GT(body.Bone("Hand.R")->Position().y, 1.2f);  // the arm is raised
}

TEST(HumanoidBody, AClonedBodyReusesItsCopiedBones) {
  Engine engine;
  SceneObject& enemy = engine.CreateObject("Enemy");
  enemy.AddComponent<HumanoidBody>();
  SceneObject& copy = engine.Clone(enemy);
  // Cloning brings the child nodes along with the component. A body that built its bones again
  // would give a count of 2 here.
  EXPECT_EQ(CountNamed(copy.Node(), "Pelvis"), 1);
  EXPECT_EQ(CountNamed(copy.Node(), "Hand.R"), 1);
  HumanoidBody* body = copy.GetComponent<HumanoidBody>();
  ASSERT_NE(body, nullptr);
  // The lookup must lead into the copy's own tree, not back to the bones of the original.
  EXPECT_TRUE(body->Bone("Head")->IsChildOf(copy.Node()));
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The colours of the body's vertices bound to each bone.
std::vector<Color> BoneColours(const HumanoidBody& body) {
  // Indexed by bone. A bone without vertices stays clear, and where several vertices share a bone
  // the last one's colour stands for it.
  std::vector<Color> out(kHumanoidBoneCount, Color::Clear());
  const Mesh& mesh = *body.Renderer()->SharedMesh();
  for (size_t v = 0; v < mesh.Colors().size(); ++v) out[static_cast<size_t>(mesh.BoneWeights()[v].bone[0])] = mesh.Colors()[v];
  return out;
}

TEST(HumanoidBody, WearsTheClothColourOverPelvisAndThighsWhereOneIsSet) {
  constexpr Color kSkin{0.8f, 0.6f, 0.5f, 1.0f};
  constexpr Color kRagdollCloth{0.5f, 0.125f, 0.125f, 1.0f};
  constexpr Color kOwnCloth{0.1f, 0.2f, 0.9f, 1.0f};
  // A clear colour means that no cloth is set. The body's own cloth comes first, then the
  // ragdoll's, and with neither the worn colour is clear.
  const struct {
    const char* what;
    bool ragdoll;
    Color own;
    Color worn;
  } cases[] = {
      {"no cloth anywhere: skin all over", false, Color::Clear(), Color::Clear()},
      {"the ragdoll's cloth", true, Color::Clear(), kRagdollCloth},
      {"its own cloth over the ragdoll's", true, kOwnCloth, kOwnCloth},
      {"its own cloth without a ragdoll", false, kOwnCloth, kOwnCloth},
  };
  for (const auto& c : cases) {
    Engine engine;
    engine.BeginBatch();  // fields are set before the created hooks, as a scene file sets them
    SceneObject& enemy = engine.CreateObject("Enemy");
    if (c.ragdoll) enemy.AddComponent<HumanoidRagdoll>().clothColor = kRagdollCloth;
    HumanoidBody& body = enemy.AddComponent<HumanoidBody>(1.8f, kSkin);
    body.clothColor = c.own;
    // The created hooks run when the batch ends, so the worn colour and the mesh are read only
    // after this.
    engine.EndBatch();
    EXPECT_EQ(body.WornClothColor(), c.worn) << c.what;
    const std::vector<Color> colours = BoneColours(body);
    for (int b = 0; b < kHumanoidBoneCount; ++b) {
      const auto bone = static_cast<HumanoidBone>(b);
      const bool underCloth = bone == HumanoidBone::Pelvis || bone == HumanoidBone::UpperLegL || bone == HumanoidBone::UpperLegR;
      // Alpha decides whether there is cloth: in the first case it is 0 and even the pelvis keeps
      // the skin colour. In the others the pelvis and both thighs take the worn colour and the
      // remaining bones stay skin.
      const Color expected = underCloth && c.worn.a > 0.0f ? c.worn : kSkin;
      EXPECT_EQ(colours[static_cast<size_t>(b)], expected) << c.what << ": " << HumanoidBoneName(bone);
    }
  }
}

}  // namespace
}  // namespace engine
