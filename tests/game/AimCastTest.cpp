#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/components/BoxCollider.h"
#include "engine/physics/components/Physics.h"
#include "game/AimCast.h"
#include "tests/game/CombatTestScene.h"

namespace {

using engine::Vec3;

// Two boxes ahead, one straight on and one to the right; rays from the origin.
struct Targets {
  engine::Engine engine;
  engine::Physics& physics = engine::Physics::Install(engine);
  engine::SceneObject* ahead = nullptr;
  engine::SceneObject* right = nullptr;
  AimCast aim;

  Targets() {
    ahead = &Box("Ahead", {0, 0, 5});
    right = &Box("Right", {5, 0, 5});
    engine.RunFrame();
  }
  engine::SceneObject& Box(const char* name, Vec3 at) {
    engine::SceneObject& o = engine.CreateObject(name);
    o.Node().SetPosition(at);
    o.AddComponent<engine::BoxCollider>().size = {1, 1, 1};
    return o;
  }
  // The name of what the ray hits, or "" for a miss.
  std::string Cast(Vec3 direction) {
    engine::RayHit hit;
    if (!aim.Cast(engine, {{0, 0, 0}, direction.Normalized()}, 0.1f, 100.0f, engine::kAllPhysicsLayers, hit))
      return "";
    return hit.collider ? hit.collider->Object().Name() : "?";
  }
};

TEST(AimCast, OneRayIsCastOnceAFrameAndAnyOtherRayAfresh) {
  Targets t;
  EXPECT_EQ(t.Cast({0, 0, 1}), "Ahead");
  EXPECT_EQ(t.Cast({0, 0, 1}), "Ahead");
  EXPECT_EQ(t.aim.CastsMade(), 1u) << "the second caller shares the answer";
  // The camera turned between the two callers: each gets its own ray's answer.
  EXPECT_EQ(t.Cast({1, 0, 1}), "Right");
  EXPECT_EQ(t.Cast({-1, 0, 1}), "");
  EXPECT_EQ(t.Cast({-1, 0, 1}), "");
  EXPECT_EQ(t.aim.CastsMade(), 3u) << "a miss is shared too";
  t.engine.RunFrame();
  EXPECT_EQ(t.Cast({-1, 0, 1}), "");
  EXPECT_EQ(t.aim.CastsMade(), 4u) << "a new frame casts again";
}

TEST(AimCast, AnAnswerIsNotSharedOnceTheWorldChangedWithinTheFrame) {
  Targets t;
  EXPECT_EQ(t.Cast({0, 0, 1}), "Ahead");
  t.ahead->SetActive(false);
  EXPECT_EQ(t.Cast({0, 0, 1}), "") << "the collider hit was switched off";

  t.engine.RunFrame();
  EXPECT_EQ(t.Cast({1, 0, 1}), "Right");
  t.Box("Nearer", {2, 0, 2});
  EXPECT_EQ(t.Cast({1, 0, 1}), "Nearer") << "a collider was made in the way";
  EXPECT_EQ(t.aim.CastsMade(), 4u);
}

TEST(AimCast, TheCrosshairAndThePunchShareACastWhileTheCameraHoldsStill) {
  combat_test::CombatScene s;
  s.look->horizontalLookingArea.ConstantValue = {-45.0f, 45.0f};
  s.look->ActivateTouch();
  s.AddEnemy(3.0f);
  s.StartFight();
  // The crosshair casts before touch look turns the camera, the punch after: a finger held still
  // gives one ray, a dragging finger two.
  const uint64_t start = s.engine.GetTime().FrameCount();
  s.script.Press(start + 1, {540, 960});
  s.engine.RunFrames(2);  // down, then the hold starts counting
  uint64_t casts = s.punch->Aim().CastsMade();
  s.engine.RunFrames(10);
  EXPECT_EQ(s.punch->Aim().CastsMade() - casts, 10u) << "held still";
  EXPECT_TRUE(s.aim->onTarget);
  EXPECT_GT(s.punch->hitCounter, 0) << "the shared answer still punches";

  s.script.Release(start + 13);
  s.script.Drag(start + 15, 10, {540, 960}, {600, 960});
  s.engine.RunFrames(4);
  casts = s.punch->Aim().CastsMade();
  const float yaw = s.camera->Node().Rotation().EulerAngles().y;
  s.engine.RunFrames(5);
  EXPECT_NE(s.camera->Node().Rotation().EulerAngles().y, yaw);
  EXPECT_EQ(s.punch->Aim().CastsMade() - casts, 10u) << "the camera turns between the two";
}

}  // namespace
