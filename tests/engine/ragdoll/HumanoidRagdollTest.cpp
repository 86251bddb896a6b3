// The humanoid builder: parts, targets, muscles, and a body that stands still on its own.
#include <gtest/gtest.h>

#include "engine/object/LayerTable.h"
#include "tests/engine/ragdoll/RagdollTestScene.h"

namespace engine {
namespace {

using ragdoll_test::RagdollScene;

// The order matters beyond this test: other rig tests pick parts by index, such as 7 for the right
// forearm and 0 for the pelvis.
TEST(HumanoidRagdoll, BuildsTwelveTaggedPartsAndATargetSkeletonAndFillsTheRigInOrder) {
  RagdollScene s;
  const auto& muscles = s.rig->Muscles();
  ASSERT_EQ(muscles.size(), 12u);
  const char* const expected[] = {"Pelvis",     "Spine",      "Chest",      "Head",       "UpperArm.L", "LowerArm.L",
                                  "UpperArm.R", "LowerArm.R", "UpperLeg.L", "LowerLeg.L", "UpperLeg.R", "LowerLeg.R"};
  for (size_t i = 0; i < muscles.size(); ++i) {
    SCOPED_TRACE(expected[i]);
    const Muscle& m = muscles[i];
    EXPECT_EQ(m.name, expected[i]);
    // These three stop the test on an empty handle, since the checks below go through them.
    ASSERT_TRUE(m.physicsBody);
    ASSERT_TRUE(m.collider);
    ASSERT_TRUE(m.target);
    EXPECT_EQ(m.physicsBody->Object().Name(), expected[i]);
    EXPECT_EQ(&m.collider->Object(), &m.physicsBody->Object());
    EXPECT_EQ(m.collider->Object().Tag(), "NPC");
    EXPECT_EQ(m.collider->BodyType(), PhysicsBodyType::Dynamic);
    // Though each part is a dynamic body, its node still hangs somewhere under the enemy, so the
    // enemy's root can be found from a part that was hit.
    EXPECT_EQ(&m.collider->Node().Root(), &s.enemy->Node());
    EXPECT_EQ(m.target->Object().Name(), expected[i]);
    // Part and target share a name, so this makes sure they are two nodes and not one found twice.
    EXPECT_NE(m.target.Get(), &m.physicsBody->Node());
    // A parent comes before its children, so one pass in index order meets each parent first.
    EXPECT_LT(m.parent, static_cast<int>(i));
    // The target and the part start on each other.
    EXPECT_LT(s.rig->PositionError(static_cast<int>(i)), 1e-5f);
  }
  // A search by name from the root finds the physical part.
  EXPECT_EQ(s.enemy->Node().Find("LowerArm.R"), &muscles[7].physicsBody->Node());
  // The pelvis has no parent, which is written as -1. The left forearm (5) hangs from the upper
  // arm (4), and the left lower leg (9) from the upper leg (8).
  EXPECT_EQ(muscles[0].parent, -1);
  EXPECT_EQ(muscles[5].parent, 4);
  EXPECT_EQ(muscles[9].parent, 8);
}

TEST(HumanoidRagdoll, StandsStillWithoutPushingItselfApartOrFallingThroughTheFloor) {
  RagdollScene s;
  // 120 steps of 1/60 s are two seconds, time for overlapping parts or fighting joints to show as
  // drift.
  s.engine.RunFrames(120);
  EXPECT_LT(s.rig->MeanPositionError(), 0.005f);
  const float head = s.Part("Head").Node().Position().y;
  EXPECT_NEAR(head, 1.57f, 0.01f);
}

TEST(HumanoidRagdoll, HeightScalesTheBodyAndPartsTakeTheGivenLayerAndTag) {
  LayerTable::SetName(10, "EnemyParts");
  Engine engine;
  Physics::Install(engine);
  SceneObject& root = engine.CreateObject("Tall");
  // The object is inactive while the builder is added, so that height, layer and tag are set
  // before activation makes it build.
  root.SetActive(false);
  auto& builder = root.AddComponent<HumanoidRagdoll>();
  builder.height = 2.7f;
  builder.partLayer = "EnemyParts";
  builder.partTag = "Boss";
  root.SetActive(true);
  // The rig is looked up only now, as the builder adds it when it builds.
  RagdollRig* rig = root.GetComponent<RagdollRig>();
  ASSERT_NE(rig, nullptr);
  const Muscle& head = *rig->FindMuscle("Head");
  // The head height grows in proportion: 2.7 is 1.5 times a height of 1.8, so 1.57 becomes 2.355.
  EXPECT_NEAR(head.physicsBody->Node().Position().y, 1.57f * 1.5f, 1e-4f);
  EXPECT_EQ(head.physicsBody->Object().Layer(), 10);
  EXPECT_EQ(head.physicsBody->Object().Tag(), "Boss");
  LayerTable::Reset();
}

TEST(HumanoidRagdoll, AClonedEnemyKeepsItsOwnPartsAndMuscles) {
  RagdollScene s;
  SceneObject& copy = s.engine.Clone(*s.enemy, Vec3{3, 0, 0}, Quat::Identity());
  RagdollRig* rig = copy.GetComponent<RagdollRig>();
  ASSERT_NE(rig, nullptr);
  ASSERT_EQ(rig->Muscles().size(), 12u);
  // Counts pelvises directly under the copy. Two would mean that the clone had built a fresh body
  // beside the copied one.
  int parts = 0;
  for (SceneNode* child : copy.Node().Children()) parts += child->Object().Name() == "Pelvis";
  EXPECT_EQ(parts, 1);
  for (const Muscle& m : rig->Muscles()) {
    // The copied muscles must point into the copy. Handles still aimed at the original would have
    // the first enemy's node as their root.
    EXPECT_EQ(&m.physicsBody->Node().Root(), &copy.Node());
    EXPECT_EQ(&m.target->Root(), &copy.Node());
  }
  s.engine.RunFrames(30);
  EXPECT_LT(rig->MeanPositionError(), 0.005f);
  // The copy was placed at x = 3 and must stay there while the original stands at 0.
  EXPECT_NEAR(rig->FindMuscle("Head")->physicsBody->Node().Position().x, 3.0f, 0.01f);
}

}  // namespace
}  // namespace engine
