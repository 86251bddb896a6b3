// The rig's pins and muscles: following the animated pose, giving way to a punch and coming back,
// going limp and flying, and snapping back to the pose.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "engine/math/MathUtil.h"
#include "tests/engine/physics/components/PhysicsSceneHelpers.h"
#include "tests/engine/ragdoll/RagdollTestScene.h"

namespace engine {
namespace {

using ragdoll_test::kStep;
using ragdoll_test::RagdollScene;

// Plays a little animation on the targets: the root walks a circle while the right forearm swings.
class TargetAnimation final : public ComponentOf<TargetAnimation> {
 public:
  SceneNode* forearm = nullptr;
  float t = 0.0f;
  void OnUpdate() override {
    const float dt = GetEngine().GetTime().Delta();
    t += dt;
    Node().SetPosition({2.0f * std::sin(t * 0.6f), 0.0f, 2.0f * std::cos(t * 0.6f) - 2.0f});
    Node().SetRotation(Quat::Euler(0.0f, t * 0.6f * math::kRadToDeg + 90.0f, 0.0f));
    forearm->SetLocalRotation(Quat::Euler(-60.0f + 50.0f * std::sin(t * 4.0f), 0.0f, 0.0f));
  }
};

TEST(RagdollRig, PinnedItFollowsTheRootThatItsAgentWalks) {
  RagdollScene s({-5, 0, 0}, true);
  s.agent->speed = 2.0f;
  ASSERT_TRUE(s.agent->SetDestination({5, 0, 0}));
  float worst = 0.0f;
  for (int frame = 0; frame < 240; ++frame) {
    s.engine.RunFrame();
    for (int i = 0; i < 12; ++i) worst = std::max(worst, s.rig->PositionError(i));
  }
  EXPECT_GT(s.enemy->Node().Position().x, 0.0f);
  EXPECT_LT(worst, 0.05f);
  EXPECT_NEAR(s.Part("Head").Node().Position().x, s.enemy->Node().Position().x, 0.05f);
}

// Mean part-to-target distance over the second of four seconds of the animation.
float AnimatedPoseError(float rigPin, float pin, float muscle) {
  RagdollScene s;
  auto& anim = s.enemy->AddComponent<TargetAnimation>();
  anim.forearm = &s.Target("LowerArm.R");
  s.rig->pinWeight = rigPin;
  s.SetWeights(pin, muscle, 1.0f);
  s.engine.RunFrames(60);
  float sum = 0.0f;
  int n = 0;
  for (int frame = 0; frame < 60; ++frame) {
    s.engine.RunFrame();
    sum += s.rig->MeanPositionError();
    ++n;
  }
  return sum / static_cast<float>(n);
}

TEST(RagdollRig, PoseErrorGrowsAsPinAndMuscleWeightsFall) {
  struct Case {
    float rigPin, pin, muscle;
    float error = 0.0f;
  };
  Case cases[] = {
      {1.0f, 1.0f, 1.0f}, {1.0f, 0.5f, 1.0f}, {1.0f, 0.1f, 1.0f}, {1.0f, 0.1f, 0.4f},
      {1.0f, 0.1f, 0.0f}, {0.3f, 0.1f, 0.0f}, {0.0f, 0.1f, 0.0f},
  };
  std::printf("  rig pin | muscle pin | muscle weight | mean pose error (m)\n");
  for (Case& c : cases) {
    c.error = AnimatedPoseError(c.rigPin, c.pin, c.muscle);
    std::printf("  %7.2f | %10.2f | %13.2f | %.4f\n", c.rigPin, c.pin, c.muscle, c.error);
  }
  EXPECT_LT(cases[0].error, 0.02f);
  for (size_t i = 1; i < std::size(cases); ++i) EXPECT_GT(cases[i].error, cases[i - 1].error) << i;
}

TEST(RagdollRig, ASoftenedPartGivesWayToAPunchAndComesBack) {
  RagdollScene s;
  s.engine.RunFrames(10);
  Muscle& struck = s.M("LowerArm.R");
  struck.pinWeight = 0.1f;
  struck.muscleDamper = 0.1f;
  struck.muscleWeight = 0.4f;
  PhysicsBody& arm = s.Part("LowerArm.R");
  arm.AddForceAtPosition({0, 0, 30}, arm.WorldCenterOfMass());
  float farthest = 0.0f;
  for (int frame = 0; frame < 10; ++frame) {
    s.engine.RunFrame();
    farthest = std::max(farthest, s.rig->PositionError(7));
  }
  EXPECT_GT(farthest, 0.1f);
  // The rest of the body stays on its pose.
  EXPECT_LT(s.rig->PositionError(0), 0.03f);
  EXPECT_LT(s.rig->PositionError(3), 0.03f);
  struck.pinWeight = 1.0f;
  struck.muscleDamper = 1.0f;
  struck.muscleWeight = 1.0f;
  s.engine.RunFrames(30);
  EXPECT_LT(s.rig->PositionError(7), 0.01f);
}

TEST(RagdollRig, UnpinnedTheBodyGoesLimpAndFliesFromAnImpulse) {
  RagdollScene s;
  s.engine.RunFrames(10);
  s.rig->pinWeight = 0.0f;
  s.Part("Chest").AddForce({0, 60, 400});
  s.engine.RunFrames(20);
  const Vec3 pelvis = s.Part("Pelvis").Node().Position();
  EXPECT_GT(pelvis.z, 1.0f);
  s.engine.RunFrames(180);
  // Fallen: nothing is left standing, nothing went through the floor.
  for (const Muscle& m : s.rig->Muscles()) {
    const float y = m.physicsBody->Node().Position().y;
    EXPECT_LT(y, 0.8f) << m.name;
    EXPECT_GT(y, -0.05f) << m.name;
  }
}

TEST(RagdollRig, PinRestoredAfterDeactivationSnapsTheBodyBackToItsPose) {
  RagdollScene s;
  s.engine.RunFrames(10);
  s.rig->pinWeight = 0.0f;
  s.Part("Chest").AddForce({0, 60, 400});
  s.engine.RunFrames(120);
  ASSERT_GT(s.rig->MeanPositionError(), 0.5f);
  // As the enemy's removal does it: deactivate, move the root back, restore the pin.
  s.enemy->SetActive(false);
  s.enemy->Node().SetPosition({1, 0, -1});
  s.rig->pinWeight = 1.0f;
  s.enemy->SetActive(true);
  s.engine.RunFrame();
  EXPECT_LT(s.rig->MeanPositionError(), 0.005f);
  EXPECT_NEAR(s.Part("Pelvis").Node().Position().x, 1.0f, 0.005f);
  s.engine.RunFrames(60);
  EXPECT_LT(s.rig->MeanPositionError(), 0.005f);
  for (const Muscle& m : s.rig->Muscles()) EXPECT_LT(m.physicsBody->Velocity().Magnitude(), 0.05f) << m.name;
}

TEST(RagdollRig, PinRestoredWhileActivePullsTheBodyBack) {
  RagdollScene s;
  s.engine.RunFrames(10);
  s.rig->pinWeight = 0.0f;
  s.Part("Chest").AddForce({0, 0, 100});
  s.engine.RunFrames(30);
  ASSERT_GT(s.rig->MeanPositionError(), 0.2f);
  s.rig->pinWeight = 1.0f;
  s.engine.RunFrames(10);
  EXPECT_LT(s.rig->MeanPositionError(), 0.01f);
}

TEST(RagdollRig, MusclesAloneTurnAJointTowardsItsTargetsAngle) {
  // Unpinned parts but for the pelvis: the muscles alone bend the right elbow to its target.
  for (float weight : {1.0f, 0.0f}) {
    SCOPED_TRACE(weight);
    RagdollScene s;
    s.rig->unpinnedMuscleWeight = 1.0f;
    s.SetWeights(0.0f, weight, 1.0f);
    s.M("Pelvis").pinWeight = 1.0f;
    s.Target("LowerArm.R").SetLocalRotation(Quat::Euler(-70.0f, 0.0f, 0.0f));
    s.engine.RunFrames(90);
    const Quat relative = s.Part("UpperArm.R").Node().Rotation().Inverse() * s.Part("LowerArm.R").Node().Rotation();
    const float off = Quat::Angle(relative, Quat::Euler(-70.0f, 0.0f, 0.0f));
    if (weight > 0.0f) {
      EXPECT_LT(off, 15.0f);
    } else {
      EXPECT_GT(off, 30.0f);
    }
  }
}

TEST(RagdollRig, KnockedByAKinematicGloveTheSoftenedPartTellsBothSides) {
  RagdollScene s;
  s.engine.RunFrames(5);
  SceneObject& glove = s.engine.CreateObject("Glove");
  glove.Node().SetPosition({0.22f, 1.05f, -1.0f});
  auto& sphere = glove.AddComponent<SphereCollider>();
  sphere.radius = 0.08f;
  auto& rb = glove.AddComponent<PhysicsBody>();
  rb.isKinematic = true;
  sphere.Rebuild();
  auto& gloveLog = glove.AddComponent<physcomp_test::ContactRecorder>();
  auto& partLog = s.Part("LowerArm.R").Object().AddComponent<physcomp_test::ContactRecorder>();
  Muscle& struck = s.M("LowerArm.R");
  struck.pinWeight = 0.1f;
  struck.muscleDamper = 0.1f;
  struck.muscleWeight = 0.4f;
  // In until it touches the forearm, then back, as a punch goes. (It passes into the root's capsule
  // on the way, which a level keeps on a layer apart from the gloves.)
  float speed = 2.0f;
  SceneObject& part = s.Part("LowerArm.R").Object();
  gloveLog.onContact = [&](physcomp_test::ContactRecorder& r) {
    if (r.entries.back().otherObject == &part) speed = -2.0f;
  };
  float farthest = 0.0f;
  for (int frame = 0; frame < 40; ++frame) {
    glove.Node().Translate({0, 0, speed * kStep});
    s.engine.RunFrame();
    farthest = std::max(farthest, s.rig->PositionError(7));
  }
  EXPECT_GT(farthest, 0.05f);
  ASSERT_EQ(gloveLog.CountWith(part, false), 1);
  EXPECT_EQ(partLog.CountWith(glove, false), 1);
  // The glove sees the forearm's surface in front of it, pushing back towards it.
  EXPECT_LT(gloveLog.FirstWith(part)->first.normal.z, -0.5f);
  EXPECT_EQ(gloveLog.FirstWith(part)->other->Object().Tag(), "NPC");
}

// Fully pinned and untouched, the joints are off; a pin below 1 or a touch by a foreign body puts
// them back on for the next step.
TEST(RagdollRig, JointsRestWhileEveryPartIsPinnedAndWakeForASoftenedPartOrATouch) {
  RagdollScene s;
  s.engine.RunFrames(30);
  EXPECT_FALSE(s.rig->JointsActive());
  EXPECT_LT(s.rig->MeanPositionError(), 0.01f);

  s.M("LowerArm.R").pinWeight = 0.5f;
  s.engine.RunFrames(2);
  EXPECT_TRUE(s.rig->JointsActive());
  s.M("LowerArm.R").pinWeight = 1.0f;
  s.engine.RunFrames(30);
  EXPECT_FALSE(s.rig->JointsActive());

  // The root's capsule would stop the ball short of the parts, as it does a thrown thing in play.
  s.enemy->GetComponent<CapsuleCollider>()->SetEnabled(false);
  SceneObject& ball = s.engine.CreateObject("Ball");
  ball.Node().SetPosition({0.0f, 1.3f, -0.6f});
  auto& sphere = ball.AddComponent<SphereCollider>();
  sphere.radius = 0.1f;
  auto& body = ball.AddComponent<PhysicsBody>();
  sphere.Rebuild();
  body.SetVelocity({0, 0, 4.0f});
  bool woke = false;
  for (int frame = 0; frame < 30 && !woke; ++frame) {
    s.engine.RunFrame();
    woke = s.rig->JointsActive();
  }
  EXPECT_TRUE(woke);
}

TEST(RagdollRig, ALimpBodyAtRestSleepsUntilItIsPinnedAgain) {
  RagdollScene s;
  s.engine.RunFrames(5);
  s.rig->pinWeight = 0.0f;
  bool rested = false;
  for (int frame = 0; frame < 600 && !rested; ++frame) {
    s.engine.RunFrame();
    rested = s.rig->Resting();
  }
  ASSERT_TRUE(rested) << "the fallen body never came to rest";
  EXPECT_TRUE(s.physics.World().IsSleeping(s.Part("Pelvis").Body()));
  s.rig->pinWeight = 1.0f;
  s.engine.RunFrames(60);
  EXPECT_FALSE(s.rig->Resting());
  EXPECT_LT(s.rig->MeanPositionError(), 0.05f);
}

}  // namespace
}  // namespace engine
