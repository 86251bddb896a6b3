// Contact enters delivered to the components of both objects, each from its own side.
#include <gtest/gtest.h>

#include "tests/engine/physics/components/PhysicsSceneHelpers.h"

namespace engine {
namespace {

using physcomp_test::ContactRecorder;
using physcomp_test::ExpectNear;
using physcomp_test::PhysicsScene;

// Moves its node along z at `speed` each frame, as code or an animation would.
class Mover final : public ComponentOf<Mover> {
 public:
  float speed = 0.0f;
  SceneNode* moved = nullptr;  // its own node when null
  void OnUpdate() override {
    SceneNode& n = moved ? *moved : Node();
    n.Translate({0.0f, 0.0f, speed * GetEngine().GetTime().Delta()});
  }
};

// A glove swinging at a bag standing on the floor: in until it touches, then back out.
struct PunchScene : PhysicsScene {
  SceneObject& floor = Object("Floor", {0.0f, -0.5f, 0.0f});
  SceneObject& bag = Object("Bag", {0.0f, 0.5f, 0.5f});
  SceneObject& hand = Object("Hand", {0.0f, 0.5f, -1.0f});
  SceneObject* glove = nullptr;
  ContactRecorder* gloveLog = nullptr;
  ContactRecorder* bagLog = nullptr;
  Mover* mover = nullptr;

  // With a kinematic physics body the glove is its own moved node; without, it is a plain collider
  // on a child of the moved hand.
  explicit PunchScene(bool kinematicPhysicsBody) {
    Box(floor, {10, 1, 10});
    Box(bag, {1, 1, 1});
    Body(bag);
    bagLog = &bag.AddComponent<ContactRecorder>();
    glove = kinematicPhysicsBody ? &hand : &Object("Glove", {0.0f, 0.5f, -1.0f}, &hand.Node());
    Sphere(*glove, 0.25f);
    if (kinematicPhysicsBody) Body(*glove, true);
    gloveLog = &glove->AddComponent<ContactRecorder>();
    mover = &hand.AddComponent<Mover>();
    mover->speed = 1.5f;
    gloveLog->onContact = [this](ContactRecorder& r) {
      if (r.entries.back().otherObject == &bag) mover->speed = -1.5f;
    };
    engine.RunFrames(5);  // the bag settles on the floor
  }
};

TEST(ContactDelivery, AMovedGloveStrikingABagTellsBothOnceWithPointsAndNormalsFromTheirOwnSide) {
  for (bool kinematicPhysicsBody : {true, false}) {
    SCOPED_TRACE(kinematicPhysicsBody ? "kinematic physicsBody" : "collider on an animated node");
    PunchScene s(kinematicPhysicsBody);
    s.engine.RunFrames(60);
    ASSERT_EQ(s.gloveLog->CountWith(s.bag, false), 1);
    ASSERT_EQ(s.bagLog->CountWith(*s.glove, false), 1);
    EXPECT_EQ(s.gloveLog->FirstWith(s.bag)->other, s.bag.GetComponent<Collider>());
    EXPECT_EQ(s.bagLog->FirstWith(*s.glove)->other, s.glove->GetComponent<Collider>());

    // The glove sees the bag's face at z = 0 pushing back at it; the bag sees the glove's front.
    const ContactRecorder::Entry& g = *s.gloveLog->FirstWith(s.bag);
    ASSERT_GE(g.contactCount, 1);
    ExpectNear(g.first.point, {0.0f, 0.5f, 0.0f}, 0.05f);
    ExpectNear(g.first.normal, {0.0f, 0.0f, -1.0f}, 1e-3f);
    const ContactRecorder::Entry& b = *s.bagLog->FirstWith(*s.glove);
    ASSERT_GE(b.contactCount, 1);
    ExpectNear(b.first.point, {0.0f, 0.5f, 0.0f}, 0.05f);
    ExpectNear(b.first.normal, {0.0f, 0.0f, 1.0f}, 1e-3f);
    // The kinematic glove pushed the bag.
    EXPECT_GT(s.bag.Node().Position().z, 0.5f + 1e-3f);

    // A second swing is a second touch.
    s.mover->speed = 1.5f;
    s.engine.RunFrames(90);
    EXPECT_EQ(s.gloveLog->CountWith(s.bag, false), 2);
    EXPECT_EQ(s.bagLog->CountWith(*s.glove, false), 2);
  }
}

// A ball flying through a trigger zone.
struct TriggerScene : PhysicsScene {
  SceneObject& zone = Object("Zone", {0.0f, 0.0f, 0.0f});
  SceneObject& ball = Object("Ball", {0.0f, 0.0f, -2.0f});
  ContactRecorder* zoneLog = nullptr;
  ContactRecorder* ballLog = nullptr;

  TriggerScene() {
    Sphere(zone, 0.5f, true);
    zoneLog = &zone.AddComponent<ContactRecorder>();
    Sphere(ball, 0.2f);
    Body(ball, false, false);
    ballLog = &ball.AddComponent<ContactRecorder>();
    ball.GetComponent<PhysicsBody>()->SetVelocity({0.0f, 0.0f, 3.0f});
  }
};

TEST(ContactDelivery, ATriggerEnterGoesToBothAsTriggerContactsAndPushesNothing) {
  TriggerScene s;
  s.engine.RunFrames(90);
  ASSERT_EQ(s.zoneLog->entries.size(), 1u);
  ASSERT_EQ(s.ballLog->entries.size(), 1u);
  EXPECT_TRUE(s.zoneLog->entries[0].trigger);
  EXPECT_EQ(s.zoneLog->entries[0].other, s.ball.GetComponent<Collider>());
  EXPECT_TRUE(s.ballLog->entries[0].trigger);
  EXPECT_EQ(s.ballLog->entries[0].other, s.zone.GetComponent<Collider>());
  EXPECT_NEAR(s.ball.GetComponent<PhysicsBody>()->Velocity().z, 3.0f, 1e-4f);
}

TEST(ContactDelivery, AnObjectDestroyedOrDeactivatedByTheOtherSidesHookGetsNothing) {
  struct Case {
    const char* name;
    void (*act)(Engine&, SceneObject&);
  };
  const Case cases[] = {
      {"destroyed", [](Engine& e, SceneObject& o) { e.Destroy(o); }},
      {"deactivated", [](Engine&, SceneObject& o) { o.SetActive(false); }},
      {"recorder disabled", [](Engine&, SceneObject& o) { o.GetComponent<ContactRecorder>()->SetEnabled(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TriggerScene s;
    // The zone was made first, so it hears of the pair first. (Counted outside the ball, which
    // may be gone by the end.)
    int ballHeard = 0;
    s.ballLog->onContact = [&](ContactRecorder&) { ++ballHeard; };
    s.zoneLog->onContact = [&](ContactRecorder&) { c.act(s.engine, s.ball); };
    s.engine.RunFrames(90);
    EXPECT_EQ(s.zoneLog->entries.size(), 1u);
    EXPECT_EQ(ballHeard, 0);
  }
}

TEST(ContactDelivery, AnInactiveObjectTouchesNothingAndAFreshContactFollowsItsReturn) {
  TriggerScene s;
  s.ball.SetActive(false);
  s.engine.RunFrames(90);
  EXPECT_TRUE(s.zoneLog->entries.empty());
  EXPECT_TRUE(s.ballLog->entries.empty());
  // Reactivated inside the zone: its body comes back there, at rest.
  s.ball.Node().SetPosition({0.0f, 0.0f, 0.1f});
  s.ball.SetActive(true);
  s.engine.RunFrames(2);
  EXPECT_EQ(s.zoneLog->entries.size(), 1u);
  EXPECT_EQ(s.ballLog->entries.size(), 1u);
  ExpectNear(s.ball.Node().Position(), {0.0f, 0.0f, 0.1f}, 1e-5f);
}

TEST(ContactDelivery, ComponentsOnBothObjectsAreCalledInCreationOrderAndAHookErrorStaysInItsCall) {
  TriggerScene s;
  std::vector<std::string> order;
  s.zoneLog->onContact = [&](ContactRecorder&) { order.push_back("zone 1"); };
  auto& second = s.zone.AddComponent<ContactRecorder>();
  second.onContact = [&](ContactRecorder&) {
    order.push_back("zone 2");
    throw std::runtime_error("boom");
  };
  s.ballLog->onContact = [&](ContactRecorder&) { order.push_back("ball"); };
  LogCapture log;
  s.engine.RunFrames(90);
  EXPECT_EQ(order, (std::vector<std::string>{"zone 1", "zone 2", "ball"}));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "OnTriggerEnter"));
}

}  // namespace
}  // namespace engine
