/*
 * Drives the punch sequence in a small combat scene: a scripted press aims at an enemy,
 * RunUntilPunch runs frames until a punch is thrown, and a hand-made glove contact lands it.
 * Throwing and landing are separate steps, so a test that leaves out the contact plays a miss. A
 * contact takes health; an ordinary one also softens the aimed muscle and ripples the skin, while
 * a finishing one starts the waits that end in the enemy's death. The checks depend on how many
 * frames have run since the throw or the contact.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "tests/game/CombatTestScene.h"

namespace {

using combat_test::CombatEnemy;
using combat_test::CombatScene;
using Strings = std::vector<std::string>;

TEST(TouchToShoot, AimAcceptsOnlyAnArrivedLiveEnemyWithinReachWhileNoPunchIsOn) {
  using F = TouchToShoot::AimFacts;
  struct Case {
    const char* what;
    F facts;
    bool accepted;
  };
  // These facts together allow the aim, and each refused case changes just one of them, so that
  // one fact explains the refusal.
  const F fightable{.taggedNPC = true, .hasEnemy = true, .enemyAlive = true, .enemyArrived = true,
                    .distanceToPlayer = 3.0f, .punchInProgress = false};
  auto with = [&](auto change) {
    F f = fightable;
    change(f);
    return f;
  };
  // The reach excludes its own limit: 5.99 units is accepted and exactly 6 is refused.
  for (const Case& c : {
           Case{"fightable", fightable, true},
           Case{"untagged", with([](F& f) { f.taggedNPC = false; }), false},
           Case{"no fighter on the root", with([](F& f) { f.hasEnemy = false; }), false},
           Case{"dead", with([](F& f) { f.enemyAlive = false; }), false},
           Case{"still on its way", with([](F& f) { f.enemyArrived = false; }), false},
           Case{"just within reach", with([](F& f) { f.distanceToPlayer = 5.99f; }), true},
           Case{"at 6 units", with([](F& f) { f.distanceToPlayer = 6.0f; }), false},
           Case{"punch in progress", with([](F& f) { f.punchInProgress = true; }), false},
       }) {
    EXPECT_EQ(TouchToShoot::AcceptsAim(c.facts), c.accepted) << c.what;
  }
}

struct Fight : CombatScene {
  CombatEnemy enemy;
  // With the default 100 health and 25 a hit, the fourth hit brings the health to 0. Passing 100
  // for perHit makes the very first punch a finishing one.
  explicit Fight(float distance = 3.0f, float total = 100.0f, float perHit = 25.0f) {
    enemy = AddEnemy(distance, total, perHit);
    StartFight();
  }
  // A glove touches the enemy's chest.
  void Contact(GlovesTriggerEvent* glove = nullptr) {
    (glove ? glove : leftGloveHit)->OnCollisionEnter(ContactWith(enemy.Part("Chest")));
  }
};

TEST(TouchToShoot, HoldingThePointerAimsThroughTheCrosshairAtTheStruckPart) {
  Fight f;
  // The script takes absolute frame numbers, and the scene may already have run some, so the press
  // is set for the frame after the current count.
  f.script.Press(f.engine.GetTime().FrameCount() + 1, {100, 100});
  EXPECT_EQ(f.RunUntilPunch(), "leftpunch");
  EXPECT_TRUE(f.punch->isCallPunch);
  EXPECT_EQ(f.punch->hitCounter, 1);
  // An ASSERT and not an EXPECT, because the next lines dereference the collider.
  ASSERT_NE(f.punch->hitCollider.Get(), nullptr);
  EXPECT_EQ(f.punch->hitCollider->Object().Tag(), "NPC");
  EXPECT_EQ(f.punch->rootHitColliderTrans.Get(), &f.enemy.root->Node());
  EXPECT_EQ(f.punch->pubRayHit.collider, f.punch->hitCollider.Get());
  // The punch alone deals nothing: damage comes from a glove's contact.
  EXPECT_FLOAT_EQ(f.enemy.npc->deductHealthValue, 100.0f);
}

TEST(TouchToShoot, NoPunchAtAnEnemyOutOfReachOnItsWayOrWhilePlayIsOff) {
  {
    Fight far(7.0f);
    far.script.Press(far.engine.GetTime().FrameCount() + 1, {100, 100});
    // 40 frames outlast the 30-frame punch interval, so an empty name means that the punch was
    // refused, not that it was still to come.
    EXPECT_EQ(far.RunUntilPunch(40), "");
    EXPECT_EQ(far.punch->hitCounter, 0);
  }
  {
    CombatScene s;
    s.AddEnemy(3.0f);
    s.engine.RunFrame();  // never released: not alive, not arrived
    s.script.Press(s.engine.GetTime().FrameCount() + 1, {100, 100});
    EXPECT_EQ(s.RunUntilPunch(40), "");
  }
  // The two rounds block the punch in different ways: in the first, play is not running; in the
  // second it is running, but the tutorial is going on.
  for (const bool tutorial : {false, true}) {
    Fight f;
    f.play->isGameRunning = tutorial;
    f.play->isTutGoing = tutorial;
    f.script.Press(f.engine.GetTime().FrameCount() + 1, {100, 100});
    EXPECT_EQ(f.RunUntilPunch(40), "");
  }
}

TEST(TouchToShoot, HoldingPunchesAsFastAsTheIntervalAllowsAndReleaseRestartsTheTimer) {
  Fight f;
  const uint64_t start = f.engine.GetTime().FrameCount() + 1;
  f.script.Press(start, {100, 100});
  Strings punches;
  for (int i = 0; i < 3; ++i) punches.push_back(f.RunUntilPunch());
  EXPECT_EQ(punches, (Strings{"leftpunch", "rightpunch", "leftpunch"}));
  // The timer counts on through the whole hold: a punch does not set it back, but the release
  // does.
  EXPECT_GT(f.punch->hitActivationTimer, 1.0f);
  f.script.Release(f.engine.GetTime().FrameCount() + 1);
  f.engine.RunFrames(2);
  EXPECT_FLOAT_EQ(f.punch->hitActivationTimer, 0.0f);
}

TEST(TouchToShoot, FourthHitOfAHundredAtTwentyFiveIsTheFinishingPunch) {
  Fight f;
  f.script.Press(f.engine.GetTime().FrameCount() + 1, {100, 100});
  Strings punches;
  std::vector<float> health;
  for (int i = 0; i < 4; ++i) {
    punches.push_back(f.RunUntilPunch());
    // Even rounds touch with the left glove and odd rounds with the right, so the finishing punch
    // in round 3 lands with the right one.
    f.Contact(i % 2 == 0 ? f.leftGloveHit : f.rightGloveHit);
    // Despite its name, the field holds the health that is left: it starts at 100 and drops by 25
    // at each contact.
    health.push_back(f.enemy.npc->deductHealthValue);
  }
  // The kind of punch is settled before its contact. At the fourth throw 25 health is left, a
  // 25-point hit covers it, and so finish is thrown.
  EXPECT_EQ(punches, (Strings{"leftpunch", "rightpunch", "leftpunch", "finish"}));
  EXPECT_EQ(health, (std::vector<float>{75, 50, 25, 0}));
  EXPECT_TRUE(f.punch->isPerfectPowerup);
  EXPECT_FALSE(f.look->IsTouchActive()) << "the look is frozen for the power punch";

  // The health is already 0, but the death itself comes only after short waits. These 15 frames, a
  // quarter of a second, cover them, and the power-punch flags clear and the look thaws in the
  // same span.
  f.engine.RunFrames(15);
  EXPECT_FALSE(f.enemy.npc->isAlive);
  EXPECT_FALSE(f.enemy.anim->Enabled());
  EXPECT_EQ(f.deaths, 1);
  EXPECT_FALSE(f.punch->isPerfectPowerup);
  EXPECT_FALSE(f.punch->isPerfectPlaying);
  EXPECT_TRUE(f.look->IsTouchActive());
  EXPECT_EQ(f.player->deathCounter, 1);
  // The level's only enemy: the removal's 2 s wait stretches with the slow motion.
  f.engine.RunFrames(400);
  EXPECT_FALSE(f.enemy.root->ActiveSelf());
  // The pointer is still held down all this time, so holding on after the death must not count it
  // again.
  EXPECT_EQ(f.deaths, 1) << "one death per power punch";
}

TEST(TouchToShoot, AHitAtLeastAsStrongAsTheHealthMakesTheFirstPunchTheFinishingOne) {
  // A hit of exactly the remaining health is enough: 100 against 100.
  Fight f(3.0f, 100.0f, 100.0f);
  f.script.Press(f.engine.GetTime().FrameCount() + 1, {100, 100});
  EXPECT_EQ(f.RunUntilPunch(), "finish");
  f.Contact();
  f.engine.RunFrames(15);
  EXPECT_EQ(f.deaths, 1);
}

TEST(TouchToShoot, APowerPunchThatMissesThawsTheLookAndIsThrownAgain) {
  Fight f(3.0f, 100.0f, 100.0f);
  f.script.Press(f.engine.GetTime().FrameCount() + 1, {100, 100});
  EXPECT_EQ(f.RunUntilPunch(), "finish");
  EXPECT_FALSE(f.look->IsTouchActive()) << "frozen while the power punch is thrown";
  // No glove touches: once the punch is over the player may turn to the enemy again.
  f.script.Release(f.engine.GetTime().FrameCount() + 1);
  // With the pointer released no new punch can start in these frames, so the flags checked next
  // show how the missed one ended.
  f.engine.RunFrames(20);
  EXPECT_FALSE(f.punch->isPerfectPowerup);
  EXPECT_FALSE(f.punch->isCallPunch);
  EXPECT_TRUE(f.look->IsTouchActive());
  f.script.Press(f.engine.GetTime().FrameCount() + 1, {100, 100});
  EXPECT_EQ(f.RunUntilPunch(), "finish") << "the same enemy still takes the finishing punch";
  f.Contact();
  f.engine.RunFrames(15);
  EXPECT_EQ(f.deaths, 1);
  EXPECT_TRUE(f.look->IsTouchActive());
}

TEST(TouchToShoot, AMissedPowerPunchDoesNotFinishTheNextEnemyAimedAt) {
  CombatScene s;
  CombatEnemy weak = s.AddEnemy(3.0f, 100.0f, 100.0f, 1);
  CombatEnemy strong = s.AddEnemy(3.0f, 100.0f, 25.0f, 2, 3.0f);
  s.StartFight();
  s.script.Press(s.engine.GetTime().FrameCount() + 1, {100, 100});
  EXPECT_EQ(s.RunUntilPunch(), "finish");
  s.script.Release(s.engine.GetTime().FrameCount() + 1);
  s.engine.RunFrames(20);
  // The player turns to the other enemy and lands an ordinary punch there.
  engine::RayHit other;
  other.collider = &strong.Part("Chest");
  // This changes the aim directly, without moving the pointer, and needs only the collider in the
  // hit.
  s.punch->SetCurrentSelectedEnemy(other);
  s.leftGloveHit->OnCollisionEnter(CombatScene::ContactWith(strong.Part("Chest")));
  s.engine.RunFrames(15);
  EXPECT_TRUE(strong.npc->isAlive);
  // 100 - 25 = 75 shows an ordinary hit. Had the missed punch left its finishing state behind,
  // this contact would have used it on the wrong enemy.
  EXPECT_FLOAT_EQ(strong.npc->deductHealthValue, 75.0f);
  EXPECT_TRUE(weak.npc->isAlive);
  EXPECT_EQ(s.deaths, 0);
}

TEST(TouchToShoot, ARoutineStaysWithItsOwnEnemyWhenTheAimMovesOn) {
  {
    // Ordinary punch at A; the aim moves to B while A's reactions are still to come.
    CombatScene s;
    CombatEnemy a = s.AddEnemy(3.0f, 100.0f, 25.0f, 1);
    CombatEnemy b = s.AddEnemy(3.0f, 100.0f, 25.0f, 2, 3.0f);
    s.StartFight();
    s.script.Press(s.engine.GetTime().FrameCount() + 1, {100, 100});
    EXPECT_EQ(s.RunUntilPunch(), "leftpunch");
    engine::RayHit other;
    other.collider = &b.Part("Chest");
    s.punch->SetCurrentSelectedEnemy(other);
    // 11 frames are about 0.183 s. No glove has touched anything here, so the pose follows from
    // the throw itself.
    s.engine.RunFrames(11);  // past the 0.16 s hit-pose wait
    EXPECT_TRUE(a.npc->isActivateHitPose);
    EXPECT_FALSE(b.npc->isActivateHitPose);
  }
  {
    // Power punch at A lands; the aim moves to B before the effect routine is done.
    CombatScene s;
    CombatEnemy a = s.AddEnemy(3.0f, 100.0f, 100.0f, 1);
    CombatEnemy b = s.AddEnemy(3.0f, 100.0f, 100.0f, 2, 3.0f);
    // With two enemies on the level, A's death is not the last one and does not slow time, which
    // would stretch the waits.
    s.roster->totalEnemyOnLevel = 2;
    s.StartFight();
    s.script.Press(s.engine.GetTime().FrameCount() + 1, {100, 100});
    EXPECT_EQ(s.RunUntilPunch(), "finish");
    s.leftGloveHit->OnCollisionEnter(CombatScene::ContactWith(a.Part("Chest")));
    engine::RayHit other;
    other.collider = &b.Part("Chest");
    // The aim moves while A's effect routine is still waiting. If the routine looked up the
    // current aim when it went on, B would die in A's place.
    s.punch->SetCurrentSelectedEnemy(other);
    s.engine.RunFrames(15);
    EXPECT_FALSE(a.npc->isAlive);
    EXPECT_FALSE(a.anim->Enabled());
    EXPECT_TRUE(b.npc->isAlive);
    EXPECT_TRUE(b.anim->Enabled());
    EXPECT_EQ(s.deaths, 1);
  }
}

TEST(TouchToShoot, TheKnockBackPushesThePartWithoutSettingItSpinning) {
  // The enemy stands metres from the world origin, as in the shipped levels; a push at a point
  // there would spin the chest at over 130 rad/s after one step; at the part about 9.
  for (const bool finishing : {false, true}) {
    Fight f(4.0f, 100.0f, finishing ? 100.0f : 25.0f);
    f.script.Press(f.engine.GetTime().FrameCount() + 1, {100, 100});
    f.RunUntilPunch();
    f.Contact();
    f.engine.RunFrame();
    // The ordinary push is given at the contact, the finishing one only during the next frame, so
    // the finishing case gets one frame more before its speeds are read.
    if (finishing) f.engine.RunFrame();
    const engine::PhysicsBody& chest = f.enemy.Body("Chest");
    EXPECT_GT(chest.Velocity().Magnitude(), 1.0f) << finishing;
    // The limit of 30 lies well between the two spins named above, about 9 and over 130 rad/s, so
    // small changes in the physics do not upset it.
    EXPECT_LT(chest.AngularVelocity().Magnitude(), 30.0f) << finishing;
  }
}

TEST(TouchToShoot, OrdinaryContactKnocksThePartTowardsThePlayerAndRipplesTheSkin) {
  Fight f;
  f.script.Press(f.engine.GetTime().FrameCount() + 1, {100, 100});
  f.RunUntilPunch();
  // The ripple is counted on the deformer found for the struck collider, so the count below means
  // something only if the lookup gives this enemy's own.
  ASSERT_EQ(f.punch->FindDeformer(&f.enemy.Part("Chest")), f.enemy.deformer);
  f.Contact();
  EXPECT_EQ(f.enemy.deformer->deformerCount, 1);
  const engine::Muscle& chest = *f.enemy.rig->FindMuscle("Chest");
  EXPECT_FLOAT_EQ(chest.pinWeight, 0.1f) << "the struck muscle softens";
  // No frame has run since the contact, so the push is applied at once. Towards the player is
  // negative z here, and away is positive z.
  EXPECT_LT(f.enemy.Body("Chest").Velocity().z, -1.0f) << "pushed towards the player";
}

TEST(TouchToShoot, FinishingContactCausesNoRippleAndKnocksTheEnemyAway) {
  Fight f(3.0f, 100.0f, 100.0f);
  f.script.Press(f.engine.GetTime().FrameCount() + 1, {100, 100});
  f.RunUntilPunch();
  f.Contact();
  EXPECT_EQ(f.enemy.deformer->deformerCount, 0);
  // Read before any frame runs, the speed is still near 0, which tells the delayed finishing push
  // from the immediate ordinary one.
  EXPECT_NEAR(f.enemy.Body("Chest").Velocity().z, 0.0f, 0.5f) << "no ordinary knock-back";
  f.engine.RunFrame();
  EXPECT_GT(f.enemy.Body("Chest").Velocity().z, 1.0f) << "flies away from the player";
}

TEST(TouchToShoot, ContactsAimAtTheEnemyLastAimedAtNotTheOneTouched) {
  CombatScene s;
  CombatEnemy a = s.AddEnemy(3.0f, 100.0f, 25.0f, 1);
  CombatEnemy b = s.AddEnemy(3.0f, 100.0f, 25.0f, 2, 3.0f);
  s.StartFight();
  s.script.Press(s.engine.GetTime().FrameCount() + 1, {100, 100});
  s.RunUntilPunch();
  // The aim rests on A's chest while the glove touches B's head. Both the damage and the softened
  // muscle must follow the aim.
  s.leftGloveHit->OnCollisionEnter(CombatScene::ContactWith(b.Part("Head")));
  EXPECT_FLOAT_EQ(a.npc->deductHealthValue, 75.0f);
  EXPECT_FLOAT_EQ(b.npc->deductHealthValue, 100.0f);
  EXPECT_FLOAT_EQ(a.rig->FindMuscle("Chest")->pinWeight, 0.1f) << "the aimed part, by name";
  EXPECT_FLOAT_EQ(b.rig->FindMuscle("Head")->pinWeight, 1.0f);
  EXPECT_EQ(a.deformer->deformerCount, 1);
  EXPECT_EQ(b.deformer->deformerCount, 0);
}

TEST(TouchToShoot, AGloveContactBeforeAnyAimDoesNothing) {
  Fight f;
  f.Contact();
  // The glove's own callback and this direct call with an empty argument must both do nothing
  // while no enemy has been aimed at.
  f.punch->GlovesTriggerTemp({});
  // Reactions can come some frames after a contact, so time has to pass before their absence
  // proves anything.
  f.engine.RunFrames(20);
  EXPECT_FLOAT_EQ(f.enemy.npc->deductHealthValue, 100.0f);
  EXPECT_EQ(f.enemy.deformer->deformerCount, 0);
  EXPECT_FLOAT_EQ(f.enemy.rig->FindMuscle("Chest")->pinWeight, 1.0f);
  EXPECT_EQ(f.deaths, 0);
}

TEST(TouchToShoot, TheRippleIsPutToRestOnceThePunchIntervalEnds) {
  Fight f;
  f.script.Press(f.engine.GetTime().FrameCount() + 1, {100, 100});
  f.RunUntilPunch();
  f.Contact();
  // Holding on would throw further punches, and the ripple is put to rest only once the interval
  // has ended.
  f.script.Release(f.engine.GetTime().FrameCount() + 1);
  f.engine.RunFrames(30 + 75 + 2);  // the interval, then the 1.25 s reset
  EXPECT_EQ(f.enemy.deformer->deformerCount, 0);
}

TEST(TouchToShoot, TheLevelsLastEnemySlowsTimeAndTheDeathIsCountedAfterTheWaits) {
  for (const bool last : {true, false}) {
    Fight f(3.0f, 100.0f, 100.0f);
    // The roster's total decides whether this death is the last: there is one enemy in the scene
    // in both rounds, but a total of 2 leaves one to go.
    f.roster->totalEnemyOnLevel = last ? 1 : 2;
    // The test connects the counter to the event itself; f.deaths is a separate count, checked at
    // the end.
    f.punch->OnDiedEvent.AddListener(engine::Callback<>::Bind(f.hud, &UIManager::EnemyDiedEventCounter));
    f.script.Press(f.engine.GetTime().FrameCount() + 1, {100, 100});
    f.RunUntilPunch();
    f.Contact();
    // 6 frames are 0.1 s, still within the waits; the 34 after them bring the total to 40, about
    // 0.67 s, when the death has been counted.
    f.engine.RunFrames(6);
    EXPECT_EQ(f.hud->enemyDiedCounter, 0) << "counted only after the power punch's waits";
    f.engine.RunFrames(34);  // into the 0.5 s slow-down
    EXPECT_EQ(f.hud->enemyDiedCounter, 1);
    if (last)
      EXPECT_LT(f.engine.GetTime().TimeScale(), 0.5f);
    else
      EXPECT_FLOAT_EQ(f.engine.GetTime().TimeScale(), 1.0f);
    // The slow-down and recovery need about 2.5 real seconds, or 150 frames, so 300 leave ample
    // room.
    f.engine.RunFrames(300);  // slowed, then restored over 2 real seconds
    EXPECT_FLOAT_EQ(f.engine.GetTime().TimeScale(), 1.0f);
    EXPECT_EQ(f.deaths, 1);
  }
}

}  // namespace
