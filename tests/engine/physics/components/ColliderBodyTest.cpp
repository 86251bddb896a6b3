// Which body a collider gets, how it follows or leads its node, and when it comes and goes.
#include <gtest/gtest.h>

#include "engine/physics/components/CapsuleCollider.h"
#include "engine/physics/components/MeshCollider.h"
#include "tests/engine/physics/components/PhysicsSceneHelpers.h"

namespace engine {
namespace {

using physcomp_test::ExpectNear;
using physcomp_test::PhysicsScene;

// A collider without a PhysicsBody is static, a dynamic PhysicsBody drives the first collider of
// its object, a kinematic one makes its collider kinematic, and a triangle mesh stays static even
// with a PhysicsBody beside it.
TEST(ColliderBody, TheBodyKindFollowsThePhysicsBodyAndTheColliderOrder) {
  PhysicsScene s;
  SceneObject& plain = s.Object("Plain", {0, 0, 0});
  Collider& plainBox = s.Box(plain, {1, 1, 1});

  SceneObject& moving = s.Object("Moving", {5, 0, 0});
  Collider& first = s.Box(moving, {1, 1, 1});
  // Added after the box, so it is not the main collider: it gets a kinematic body of its own and
  // keeps its trigger flag.
  Collider& second = s.Sphere(moving, 0.3f, true);
  s.Body(moving, false, false);

  SceneObject& carried = s.Object("Carried", {10, 0, 0});
  Collider& carriedBox = s.Box(carried, {1, 1, 1});
  s.Body(carried, true);

  SceneObject& mesh = s.Object("Mesh", {15, 0, 0});
  auto& meshCollider = mesh.AddComponent<MeshCollider>();
  meshCollider.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  meshCollider.triangles = {0, 1, 2};
  // Has to exist before the next line, because adding the PhysicsBody is what raises the warning
  // checked below.
  LogCapture log;
  s.Body(mesh);

  EXPECT_EQ(plainBox.BodyType(), PhysicsBodyType::Static);
  EXPECT_EQ(first.BodyType(), PhysicsBodyType::Dynamic);
  EXPECT_EQ(second.BodyType(), PhysicsBodyType::Kinematic);
  EXPECT_EQ(carriedBox.BodyType(), PhysicsBodyType::Kinematic);
  EXPECT_EQ(meshCollider.BodyType(), PhysicsBodyType::Static);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "triangle mesh cannot move"));
  EXPECT_EQ(moving.GetComponent<PhysicsBody>()->MainCollider(), &first);
  EXPECT_TRUE(s.physics.World().IsTrigger(second.Body()));
}

// Only the root is moved. The capsule's own node is not written, so its switch to kinematic shows
// that motion inherited from a parent is noticed.
TEST(ColliderBody, LevelGeometryStaysStaticAndAColliderOnAMovedChildStartsFollowingIt) {
  PhysicsScene s;
  SceneObject& floor = s.Object("Floor", {0, -0.5f, 0});
  Collider& floorBox = s.Box(floor, {20, 1, 20});
  SceneObject& root = s.Object("Root", {0, 0, 0});
  SceneObject& capsuleHolder = s.Object("Capsule", {0, 1, 0}, &root.Node());
  auto& capsule = capsuleHolder.AddComponent<CapsuleCollider>();
  capsule.radius = 0.3f;
  capsule.height = 1.8f;
  capsule.Rebuild();
  s.engine.RunFrames(10);
  EXPECT_EQ(floorBox.BodyType(), PhysicsBodyType::Static);
  EXPECT_EQ(capsule.BodyType(), PhysicsBodyType::Static);

  // Twenty turns of 3 degrees add up to 60, so the body has a rotation to follow as well as a
  // position.
  for (int i = 0; i < 20; ++i) {
    root.Node().Translate({0.05f, 0, 0});
    root.Node().RotateAroundWorldAxis(Vec3::Up(), 3.0f);
    s.engine.RunFrame();
  }
  EXPECT_EQ(floorBox.BodyType(), PhysicsBodyType::Static);
  EXPECT_EQ(capsule.BodyType(), PhysicsBodyType::Kinematic);
  const PhysicsPose pose = s.physics.World().GetPose(capsule.Body());
  ExpectNear(pose.position, capsuleHolder.Node().Position(), 1e-5f);
  EXPECT_LT(Quat::Angle(pose.rotation, capsuleHolder.Node().Rotation()), 1e-2f);
  RayHit hit;
  // The capsule started at x = 0 with radius 0.3, where a ray at x = 1 would miss it. A hit shows
  // that queries see the moved body too.
  ASSERT_TRUE(s.physics.Raycast({1, 1, -5}, {0, 0, 1}, hit, 10.0f));
  EXPECT_EQ(hit.collider, &capsule);
}

TEST(ColliderBody, DynamicBodiesWriteTheirNodesParentsBeforeChildren) {
  PhysicsScene s;
  // A chain of falling boxes, each the child of the one above, each with its own body.
  SceneObject* parent = nullptr;
  std::vector<SceneObject*> chain;
  for (int i = 0; i < 4; ++i) {
    SceneObject& o = s.Object("Link" + std::to_string(i), {static_cast<float>(i) * 2.0f, 5.0f, 0.0f},
                              parent ? &parent->Node() : nullptr);
    s.Box(o, {0.5f, 0.5f, 0.5f});
    // Link i spins at i + 1 radians per second, so each parent turns under its child. If a child's
    // node were written before its parent's, the parent's write would then carry the child away
    // from the pose of its body, and the comparison below would fail.
    s.Body(o).SetAngularVelocity({0, static_cast<float>(i + 1), 0});
    chain.push_back(&o);
    parent = &o;
  }
  s.engine.RunFrames(20);
  for (SceneObject* o : chain) {
    const PhysicsPose pose = s.physics.World().GetPose(o->GetComponent<Collider>()->Body());
    ExpectNear(o->Node().Position(), pose.position, 1e-4f);
    EXPECT_LT(Quat::Angle(o->Node().Rotation(), pose.rotation), 1e-2f);
  }
}

TEST(ColliderBody, TheObjectLayerIsTheBodyLayerAndItsChangesAreTakenUpAtTheNextStep) {
  PhysicsScene s;
  SceneObject& target = s.Object("Target", {0, 0, 5});
  target.SetLayer(4);
  s.Box(target, {1, 1, 1});
  RayHit hit;
  // No frame has run yet. The layer was set before the box was added, so the body starts in layer
  // 4 and a mask with bit 4 finds it.
  EXPECT_TRUE(s.physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 10.0f, 1u << 4));
  target.SetLayer(6);
  s.engine.RunFrame();
  EXPECT_FALSE(s.physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 10.0f, 1u << 4));
  EXPECT_TRUE(s.physics.Raycast({0, 0, 0}, {0, 0, 1}, hit, 10.0f, 1u << 6));
}

TEST(ColliderBody, ClonesGetBodiesOfTheirOwnAndDestroyingRemovesThemBeforeTheNextStep) {
  PhysicsScene s;
  SceneObject& original = s.Object("Crate", {0, 0, 5});
  s.Box(original, {1, 1, 1});
  // The copy's front face is at z = 2.5 and the original's at 4.5, so the ray along z meets the
  // copy first and reaches the original once the copy is gone.
  SceneObject& copy = s.engine.Clone(original, Vec3{0, 0, 3}, Quat::Identity());
  Collider* copied = copy.GetComponent<Collider>();
  ASSERT_NE(copied, original.GetComponent<Collider>());
  ASSERT_TRUE(copied->HasBody());
  EXPECT_NE(copied->Body(), original.GetComponent<Collider>()->Body());
  EXPECT_EQ(s.physics.ColliderCount(), 2);
  RayHit hit;
  ASSERT_TRUE(s.physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, copied);

  s.engine.Destroy(copy);
  s.engine.RunFrame();
  EXPECT_EQ(s.physics.ColliderCount(), 1);
  EXPECT_EQ(s.physics.World().BodyCount(), 1);
  ASSERT_TRUE(s.physics.Raycast({0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit.collider, original.GetComponent<Collider>());
}

TEST(ColliderBody, CollidersOfOneGroupPassThroughEachOther) {
  for (bool grouped : {false, true}) {
    SCOPED_TRACE(grouped ? "grouped" : "apart");
    PhysicsScene s;
    SceneObject& floor = s.Object("Floor", {0, -0.5f, 0});
    Collider& floorBox = s.Box(floor, {10, 1, 10});
    SceneObject& crate = s.Object("Crate", {0, 1, 0});
    Collider& crateBox = s.Box(crate, {1, 1, 1});
    s.Body(crate);
    if (grouped) {
      const int group = s.physics.NewCollisionGroup();
      floorBox.SetCollisionGroup(group);
      crateBox.SetCollisionGroup(group);
    }
    // The floor spans y = -1 to 0 and the crate is 1 high. Apart, the crate comes to rest with its
    // centre at 0.5; grouped, one second of falling takes its centre below the underside of the
    // floor.
    s.engine.RunFrames(60);
    if (grouped) {
      EXPECT_LT(crate.Node().Position().y, -1.0f);
    } else {
      EXPECT_NEAR(crate.Node().Position().y, 0.5f, 0.02f);
    }
  }
}

TEST(ColliderBody, AnEngineWithoutPhysicsMakesNoBodies) {
  Engine engine;
  SceneObject& o = engine.CreateObject("Lonely");
  auto& box = o.AddComponent<BoxCollider>();
  auto& rb = o.AddComponent<PhysicsBody>();
  EXPECT_FALSE(box.HasBody());
  // Without a body the force has nothing to act on; the call must be harmless and leave the node
  // at the origin.
  rb.AddForce({1, 0, 0});
  engine.RunFrames(3);
  EXPECT_EQ(o.Node().Position(), Vec3{});
}

}  // namespace
}  // namespace engine
