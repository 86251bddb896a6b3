/*
 * Checks how a glove's contacts turn into damage, a hit effect and a short lock-out. The shared
 * fixture brings a fight to the point where a punch has been thrown at one enemy; the tests then
 * either move the glove through the physics engine or call its contact handlers directly. Health,
 * the particle and the glove's triggered flag together show which part of the handling ran.
 */
#include <gtest/gtest.h>

#include "engine/effects/ParticleEffect.h"
#include "engine/log/Log.h"
#include "engine/physics/components/SphereCollider.h"
#include "tests/game/CombatTestScene.h"

namespace {

using combat_test::CombatEnemy;
using combat_test::CombatScene;

// Leaves the constructor with the fight started, one punch thrown and the finger due to lift on
// the next frame.
struct GloveFight : CombatScene {
  CombatEnemy enemy;
  engine::ParticleEffect* particle = nullptr;

  GloveFight() {
    enemy = AddEnemy(3.0f);
    particle = &leftGloveHit->Object().AddComponent<engine::ParticleEffect>();
    leftGloveHit->hitParticle = particle;
    StartFight();
    // Aim once, so contacts have a target.
    script.Press(engine.GetTime().FrameCount() + 1, {100, 100});
    RunUntilPunch();
    script.Release(engine.GetTime().FrameCount() + 1);
  }
  // Despite its name, the field holds the health that is left: it starts at 100 and each resolved
  // hit takes 25.
  float Health() const { return enemy.npc->deductHealthValue; }
};

TEST(GlovesTriggerEvent, APhysicalContactWithAnEnemyPartResolvesTheHit) {
  GloveFight f;
  engine::SceneObject& glove = f.leftGloveHit->Object();
  glove.AddComponent<engine::SphereCollider>().radius = 0.08f;
  // Kinematic, so the glove stays where the test puts it and is not pushed by forces or gravity.
  glove.AddComponent<engine::PhysicsBody>().isKinematic = true;
  f.engine.RunFrames(2);
  EXPECT_FLOAT_EQ(f.Health(), 100.0f);
  // The punch carries the glove into the chest.
  glove.Node().SetPosition(f.enemy.Part("Chest").Node().Position() + engine::Vec3{0, 0, -0.1f});
  f.engine.RunFrames(2);
  EXPECT_FLOAT_EQ(f.Health(), 75.0f);
  EXPECT_TRUE(f.particle->IsPlaying());
  EXPECT_TRUE(f.leftGloveHit->isAlreadyTriggered);
}

TEST(GlovesTriggerEvent, OneSwingLandsOnceWithinTheLockOut) {
  GloveFight f;
  const engine::Contact contact = CombatScene::ContactWith(f.enemy.Part("Chest"));
  f.leftGloveHit->OnCollisionEnter(contact);
  f.leftGloveHit->OnCollisionEnter(contact);
  EXPECT_FLOAT_EQ(f.Health(), 75.0f);
  // Eight frames of 1/60 s stay inside the 0.15 s lock-out; the two more further down make ten,
  // about 0.167 s, and end it.
  f.engine.RunFrames(8);  // 0.13 s
  f.leftGloveHit->OnCollisionEnter(contact);
  EXPECT_FLOAT_EQ(f.Health(), 75.0f);
  // The other glove has a lock-out of its own.
  f.rightGloveHit->OnCollisionEnter(contact);
  EXPECT_FLOAT_EQ(f.Health(), 50.0f);
  f.engine.RunFrames(2);  // past 0.15 s
  EXPECT_FALSE(f.leftGloveHit->isAlreadyTriggered);
  f.leftGloveHit->OnCollisionEnter(contact);
  EXPECT_FLOAT_EQ(f.Health(), 25.0f);
}

TEST(GlovesTriggerEvent, ContactsWithAnythingButAnEnemyPartDoNothing) {
  GloveFight f;
  engine::SceneObject& wall = f.engine.CreateObject("Wall");
  f.leftGloveHit->OnCollisionEnter(CombatScene::ContactWith(wall.AddComponent<engine::SphereCollider>()));
  EXPECT_FLOAT_EQ(f.Health(), 100.0f);
  // A wall must not start the lock-out, or brushing it would swallow the real hit that follows.
  EXPECT_FALSE(f.leftGloveHit->isAlreadyTriggered);
  EXPECT_FALSE(f.particle->IsPlaying());
}

TEST(GlovesTriggerEvent, TriggerContactsShowTheHitAndLockOutButNeverResolveIt) {
  GloveFight f;
  engine::LogCapture log;
  f.leftGloveHit->OnTriggerEnter(f.enemy.Part("Head"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Punch Detected triggerd"));
  EXPECT_TRUE(f.particle->IsPlaying());
  EXPECT_TRUE(f.leftGloveHit->isAlreadyTriggered);
  EXPECT_FLOAT_EQ(f.Health(), 100.0f);
  // Locked out: a real contact right after is ignored too.
  f.leftGloveHit->OnCollisionEnter(CombatScene::ContactWith(f.enemy.Part("Chest")));
  EXPECT_FLOAT_EQ(f.Health(), 100.0f);
  // Any trigger writes the line, tagged or not.
  engine::SceneObject& zone = f.engine.CreateObject("Zone");
  f.rightGloveHit->OnTriggerEnter(zone.AddComponent<engine::SphereCollider>());
  EXPECT_EQ(log.Count("Punch Detected triggerd"), 2);
  // The untagged zone is logged but leaves the glove free to hit.
  EXPECT_FALSE(f.rightGloveHit->isAlreadyTriggered);
}

}  // namespace
