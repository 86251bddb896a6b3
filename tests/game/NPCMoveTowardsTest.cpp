/*
 * Checks a single enemy's life: setup of its muscles, release, walk to its spot, damage and
 * reactions, and removal. Most tests use OneEnemy and run one frame first, since that frame binds
 * muscles and records the home position; then they call the enemy's methods and count frames at 60
 * a second to pin down its delays. Triggers() returns and clears the animation triggers fired so
 * far. TwoEnemies serves the contacts between enemies, which are delivered by calling
 * OnTriggerEnter directly.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics/components/CapsuleCollider.h"
#include "engine/physics/components/SphereCollider.h"
#include "game/NPCBehaviour.h"
#include "game/NPCMoveTowards.h"
#include "game/PlayerController.h"
#include "tests/game/EnemyTestScene.h"

namespace {

using combat_test::EnemyOptions;
using combat_test::MakeEnemy;
using combat_test::TestEnemy;
using Strings = std::vector<std::string>;

// Runs no frame itself, so each test decides whether the first-frame setup happens before its
// calls.
struct OneEnemy {
  engine::Engine engine;
  TestEnemy e;
  explicit OneEnemy(EnemyOptions o = {}) {
    engine.BeginBatch();
    e = MakeEnemy(engine, o);
    engine.EndBatch();
  }
};

// Exactly one trigger, whichever of the three random dances it is.
bool IsDance(const Strings& t) {
  return t.size() == 1 && (t[0] == "dance0" || t[0] == "dance1" || t[0] == "dance2");
}

TEST(NPCMoveTowards, HealthFallsByItsOwnHitDamageAndTheLastHitIsKnownBeforehand) {
  struct Case {
    float total;
    float perHit;
    std::vector<bool> lastBefore;  // IsThisLastHit before each hit
    std::vector<float> remaining;  // after each hit
  };
  // A hit is the last when the health left is no more than one hit's damage. With 100 and 30 the
  // health goes 70, 40, 10; at 10 the next hit is the last and leaves -20.
  for (const Case& c : {Case{100, 25, {false, false, false, true}, {75, 50, 25, 0}},
                        Case{100, 100, {true}, {0}},
                        // Health goes below 0; the bar's fill with it.
                        Case{100, 150, {true}, {-50}},
                        Case{100, 30, {false, false, false, true}, {70, 40, 10, -20}}}) {
    OneEnemy s({.totalHealth = c.total, .damagePerHit = c.perHit});
    s.e.npc->ActivateNPC();
    EXPECT_FLOAT_EQ(s.e.npc->deductHealthValue, c.total);
    for (size_t i = 0; i < c.remaining.size(); ++i) {
      EXPECT_EQ(s.e.npc->IsThisLastHit(), c.lastBefore[i]) << c.total << "/" << c.perHit << " hit " << i + 1;
      s.e.npc->ReduceHealth(999.0f);  // the caller's damage is not used
      EXPECT_FLOAT_EQ(s.e.npc->deductHealthValue, c.remaining[i]);
      EXPECT_FLOAT_EQ(s.e.hpBar->fillAmount, c.remaining[i] / c.total);
    }
  }
}

// Damage needs isAlive, which ActivateNPC sets and DisableNPC clears, so both before the release
// and after the removal the health stays at 100.
TEST(NPCMoveTowards, AnEnemyThatIsNotAliveTakesNoDamage) {
  OneEnemy s;
  s.e.npc->ReduceHealth(25.0f);  // never released
  EXPECT_FLOAT_EQ(s.e.npc->deductHealthValue, 100.0f);
  s.e.npc->ActivateNPC();
  s.e.npc->DisableNPC();
  s.e.npc->ReduceHealth(25.0f);
  EXPECT_FLOAT_EQ(s.e.npc->deductHealthValue, 100.0f);
}

TEST(NPCMoveTowards, FirstFrameBindsMusclesInOrderAndGivesTheEighthPartDoubleForce) {
  const Strings nine = {"Pelvis", "Spine", "Chest", "Head", "UpperArm.L", "LowerArm.L", "UpperArm.R", "LowerArm.R", "Hand"};
  OneEnemy s({.muscles = nine});
  s.engine.RunFrame();
  for (size_t i = 0; i < nine.size(); ++i) {
    EXPECT_EQ(s.e.npc->muscleArray[i].muscle, &s.e.M(static_cast<int>(i)));
    // The doubled force goes by position and not by name: index 7 here is "LowerArm.R".
    EXPECT_FLOAT_EQ(s.e.npc->muscleArray[i].hitForce, i == 7 ? 800.0f : 400.0f) << i;
  }
  EXPECT_EQ(s.e.npc->initPos, (engine::Vec3{0, 0, 10}));

  // With seven muscles there is no index 7, so setup must cope and every part keeps 400.
  OneEnemy seven({.muscles = {"a", "b", "c", "d", "e", "f", "g"}});
  seven.engine.RunFrame();
  for (const BodyParts& p : seven.e.npc->muscleArray) EXPECT_FLOAT_EQ(p.hitForce, 400.0f);
}

TEST(NPCMoveTowards, AShortMuscleArrayBindsWhatItHasAndLogsAnError) {
  engine::LogCapture log;
  // Two entries for three muscles: "Pelvis" and "Spine" are bound and "Head" is left over.
  OneEnemy s({.muscles = {"Pelvis", "Spine", "Head"}, .entries = 2});
  s.engine.RunFrame();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "muscleArray has 2 entries for 3 muscles"));
  ASSERT_EQ(s.e.npc->muscleArray.size(), 2u);
  EXPECT_EQ(s.e.npc->muscleArray[1].muscle, &s.e.M(1));
  // The unbound muscle is not a part: no force, no softening.
  EXPECT_FLOAT_EQ(s.e.npc->GetSelectedBodyPartsForce("Head"), 0.0f);
  s.e.npc->FindSelectedPartsOfBody("Head");
  EXPECT_FLOAT_EQ(s.e.M(2).pinWeight, 1.0f);
}

TEST(NPCMoveTowards, PartForceIsTheLastExactNameMatchOrZero) {
  OneEnemy s({.muscles = {"Head", "Spine", "Head"}});
  s.engine.RunFrame();
  // Set after the setup frame, which writes the default 400 into every entry. Both "Head" entries
  // get different values, so the result shows which one wins.
  s.e.npc->muscleArray[0].hitForce = 10.0f;
  s.e.npc->muscleArray[2].hitForce = 30.0f;
  struct Case {
    const char* name;
    float force;
  };
  // Matching respects case and needs the whole name, so "head" and the prefix "Hea" find nothing
  // and give 0.
  for (const Case c : {Case{"Head", 30.0f}, Case{"Spine", 400.0f}, Case{"head", 0.0f}, Case{"Hea", 0.0f},
                       Case{"", 0.0f}}) {
    EXPECT_FLOAT_EQ(s.e.npc->GetSelectedBodyPartsForce(c.name), c.force) << c.name;
  }
}

TEST(NPCMoveTowards, AStruckMuscleSoftensForThreeFramesThenRecovers) {
  OneEnemy s;
  s.engine.RunFrame();
  engine::Muscle& spine = s.e.M(1);
  // The pin weight and damper drop within this call, before any frame has run.
  s.e.npc->FindSelectedPartsOfBody("Spine");
  EXPECT_FLOAT_EQ(spine.pinWeight, 0.1f);
  EXPECT_FLOAT_EQ(spine.muscleDamper, 0.1f);
  // 1, 0.75, 0.5, then 0.25 ends the loop and everything goes back to 1 in that same frame.
  std::vector<float> weights;
  // Each weight is read before its frame, so the first reading is the value straight after the hit
  // and the third frame is the one that restores everything.
  for (int i = 0; i < 3; ++i) {
    weights.push_back(spine.muscleWeight);
    EXPECT_FLOAT_EQ(spine.pinWeight, 0.1f);
    s.engine.RunFrame();
  }
  EXPECT_NEAR(weights[0], 1.0f, 1e-5f);
  EXPECT_NEAR(weights[1], 0.75f, 1e-5f);
  EXPECT_NEAR(weights[2], 0.5f, 1e-5f);
  EXPECT_FLOAT_EQ(spine.muscleWeight, 1.0f);
  EXPECT_FLOAT_EQ(spine.pinWeight, 1.0f);
  EXPECT_FLOAT_EQ(spine.muscleDamper, 1.0f);
  EXPECT_FLOAT_EQ(s.e.M(0).pinWeight, 1.0f) << "only the named muscle";
}

// The recovery must not depend on the enemy's object staying active, or a muscle would remain soft
// after removal. Five frames are more than the three it takes.
TEST(NPCMoveTowards, SofteningOutlivesTheEnemysRemoval) {
  OneEnemy s;
  s.engine.RunFrame();
  s.e.npc->FindSelectedPartsOfBody("Head");
  s.e.root->SetActive(false);
  s.engine.RunFrames(5);
  EXPECT_FLOAT_EQ(s.e.M(2).muscleWeight, 1.0f);
  EXPECT_FLOAT_EQ(s.e.M(2).pinWeight, 1.0f);
}

TEST(NPCMoveTowards, TheFinishingHitLetsTheWholeRigGoLimp) {
  OneEnemy s;
  s.engine.RunFrame();
  // An odd value used as a marker: it must stay while the rig's pin weight runs down and go to 1
  // only after the further delay.
  s.e.M(2).muscleWeight = 0.3f;
  s.e.npc->FindSelectedPartsOfBodyForPerfect("Head");
  EXPECT_FLOAT_EQ(s.e.M(2).pinWeight, 0.1f);
  EXPECT_FLOAT_EQ(s.e.M(2).muscleDamper, 0.1f);
  // The rig's pin weight loses a quarter each frame, so it reaches 0 on the fourth.
  s.engine.RunFrames(4);  // 1, 0.75, 0.5, 0.25, 0
  EXPECT_LE(s.e.rig->pinWeight, 0.0f);
  EXPECT_FLOAT_EQ(s.e.M(2).muscleWeight, 0.3f);
  // 16 frames are about 0.267 s, just past the 0.25 s delay.
  s.engine.RunFrames(16);  // 0.25 s after the pin weight ran out
  EXPECT_FLOAT_EQ(s.e.M(2).muscleWeight, 1.0f);
  EXPECT_LE(s.e.rig->pinWeight, 0.0f) << "the body stays loose until the removal";
}

TEST(NPCMoveTowards, HitPoseTriggerCarriesTheDesignersNumberThenADanceFollows) {
  OneEnemy s;
  s.e.npc->hitPoseIdentifier = 2;
  s.engine.RunFrame();
  s.e.npc->ActivateHitPose();
  EXPECT_EQ(s.e.Triggers(), Strings{"hitpose2"});
  // 45 frames reach 0.75 s exactly, which does not yet end the pose; the two frames after that go
  // past it and bring the dance.
  s.engine.RunFrames(45);  // 0.75 s: not yet beyond it
  EXPECT_TRUE(s.e.Triggers().empty());
  s.engine.RunFrames(2);
  EXPECT_TRUE(IsDance(s.e.Triggers()));
  EXPECT_FALSE(s.e.npc->isActivateHitPose);
}

TEST(NPCMoveTowards, RandomReactionsPickAmongTheirNumberedTriggers) {
  OneEnemy s;
  std::vector<int> hitex(6), dance(3);
  // With 300 draws, missing one of six evenly picked reactions is practically impossible, so the
  // test does not depend on luck.
  for (int i = 0; i < 300; ++i) {
    s.e.npc->SelectRandomHitExp();
    s.e.npc->SelectRandomDance();
    for (const std::string& t : s.e.Triggers()) {
      // Both prefixes are five letters long, so index 5 is the digit that follows.
      if (t.rfind("hitex", 0) == 0) ++hitex[static_cast<size_t>(t[5] - '0')];
      if (t.rfind("dance", 0) == 0) ++dance[static_cast<size_t>(t[5] - '0')];
    }
  }
  for (int n : hitex) EXPECT_GT(n, 0);
  for (int n : dance) EXPECT_GT(n, 0);
}

// The boss flag changes only the trigger; MoveAgain must repeat the same choice as the release.
TEST(NPCMoveTowards, ReleasedEnemyRunsABossWalks) {
  for (const bool boss : {false, true}) {
    OneEnemy s({.isBoss = boss});
    s.engine.RunFrame();
    s.e.npc->ActivateNPC();
    EXPECT_TRUE(s.e.npc->isMove);
    EXPECT_TRUE(s.e.npc->isAlive);
    EXPECT_EQ(s.e.Triggers(), Strings{boss ? "walk" : "run"});
    s.e.npc->MoveAgain();
    EXPECT_EQ(s.e.Triggers(), Strings{boss ? "walk" : "run"});
  }
}

TEST(NPCMoveTowards, HeadsForItsSpotAndOnArrivalDancesAndShowsItsBar) {
  OneEnemy s;
  s.engine.RunFrame();
  s.e.npc->ActivateNPC();
  // Drops the "run" trigger, so that the arrival check sees the dance alone.
  s.e.Triggers();
  s.engine.RunFrame();
  EXPECT_EQ(s.e.agent->Destination(), (engine::Vec3{0, 0, 2}));
  EXPECT_FALSE(s.e.npc->isReachedToPlayer);
  // About 0.07 away from the spot at 0, 0, 2: arrival needs nearness, not an exact match.
  s.e.root->Node().SetPosition({0.05f, 0.0f, 2.05f});
  s.engine.RunFrame();
  EXPECT_TRUE(s.e.npc->isReachedToPlayer);
  EXPECT_TRUE(IsDance(s.e.Triggers()));
  EXPECT_TRUE(s.e.hpObject->ActiveSelf());
  // Arrived: the destination is no longer re-issued.
  s.e.spot->Node().SetPosition({5, 0, 5});
  // The spot has just been moved away; an enemy that still followed it would change its
  // destination in this frame.
  s.engine.RunFrame();
  EXPECT_EQ(s.e.agent->Destination(), (engine::Vec3{0, 0, 2}));
}

TEST(NPCMoveTowards, StopAndResumeTouchTheAgentOnlyWhenItIsActiveAndEnabled) {
  OneEnemy s;
  s.engine.RunFrame();
  s.e.npc->MoveStopAndWait();
  EXPECT_TRUE(s.e.agent->IsStopped());
  EXPECT_TRUE(IsDance(s.e.Triggers()));
  s.e.npc->MoveAgain();
  EXPECT_FALSE(s.e.agent->IsStopped());
  // The agent was resumed just before, so a stop that reached it while disabled would show as
  // IsStopped.
  s.e.agent->SetEnabled(false);
  s.e.npc->MoveStopAndWait();
  EXPECT_FALSE(s.e.agent->IsStopped());
}

// Two delays run from the same call. The bar is hidden at 0.5 s, between frames 29 and 31, and the
// object is deactivated at 2 s, between frames 119 and 121.
TEST(NPCMoveTowards, RemovalHidesTheBarThenDeactivatesAndReturnsHome) {
  OneEnemy s;
  s.engine.RunFrame();
  s.e.npc->ActivateNPC();
  s.e.hpObject->SetActive(true);
  s.e.root->Node().SetPosition({1, 0, 3});
  // A rig left limp, as after a finishing hit, so that the removal has something to restore.
  s.e.rig->pinWeight = -0.2f;
  s.e.npc->DisableNPC();
  EXPECT_FALSE(s.e.npc->isMove);
  EXPECT_FALSE(s.e.npc->isAlive);
  s.engine.RunFrames(29);
  EXPECT_TRUE(s.e.hpObject->ActiveSelf());
  s.engine.RunFrames(2);
  EXPECT_FALSE(s.e.hpObject->ActiveSelf());
  s.engine.RunFrames(88);
  EXPECT_TRUE(s.e.root->ActiveSelf());
  s.engine.RunFrames(2);
  EXPECT_FALSE(s.e.root->ActiveSelf());
  // Home is the position recorded in the first frame, not the place where the enemy was removed.
  EXPECT_EQ(s.e.root->Node().Position(), (engine::Vec3{0, 0, 10}));
  EXPECT_FLOAT_EQ(s.e.rig->pinWeight, 1.0f);
}

TEST(NPCMoveTowards, KeepsTurningToFaceThePlayerEvenBeforeRelease) {
  engine::Engine engine;
  engine.BeginBatch();
  TestEnemy e = MakeEnemy(engine, {.position = {0, 0, 0}});
  engine.CreateObject("player").AddComponent<PlayerController>().Node().SetPosition({10, 0, 0});
  engine.EndBatch();
  // The turn is gradual, so it gets 10 s to settle. The player stands along x, which makes the
  // expected forward direction 1, 0, 0.
  engine.RunFrames(600);
  const engine::Vec3 f = e.root->Node().Forward();
  EXPECT_NEAR(f.x, 1.0f, 1e-3f);
  EXPECT_NEAR(f.z, 0.0f, 1e-2f);
}

// Two released enemies with colliders on their roots, standing 1 apart. Both start out alive and
// moving, so a flag found false later was cleared by the contact under test.
struct TwoEnemies {
  engine::Engine engine;
  TestEnemy a, b;
  engine::SphereCollider* bodyPart = nullptr;  // an "NPC" part of b, without a fighter of its own
  TwoEnemies() {
    engine.BeginBatch();
    a = MakeEnemy(engine, {.name = "a"});
    b = MakeEnemy(engine, {.name = "b", .position = {1, 0, 10}});
    a.root->AddComponent<engine::CapsuleCollider>();
    b.root->AddComponent<engine::CapsuleCollider>();
    engine::SceneObject& part = engine.CreateObject("Head", &b.root->Node());
    part.SetTag("NPC");
    bodyPart = &part.AddComponent<engine::SphereCollider>();
    engine.EndBatch();
    // Setup must be complete before the release below.
    engine.RunFrame();
    a.npc->ActivateNPC();
    b.npc->ActivateNPC();
  }
};

TEST(NPCMoveTowards, AnEnemyRootRunningIntoAnotherRemovesTheOther) {
  TwoEnemies s;
  engine::LogCapture log;
  // The call goes to one enemy with the other's collider: the one that was run into is removed,
  // the one that received the call stays.
  s.a.npc->OnTriggerEnter(*s.b.root->GetComponent<engine::CapsuleCollider>());
  EXPECT_TRUE(log.Contains("BURST OUt b"));
  EXPECT_TRUE(log.Contains("BURST IN"));
  // The collider and animator go off at once, while the object itself stays active until the
  // removal delay has passed.
  EXPECT_FALSE(s.b.root->GetComponent<engine::CapsuleCollider>()->Enabled());
  EXPECT_FALSE(s.b.anim->Enabled());
  EXPECT_FALSE(s.b.npc->isMove);
  EXPECT_FALSE(s.b.npc->isAlive);
  EXPECT_TRUE(s.a.npc->isAlive);
  // One frame past the 2 s removal delay.
  s.engine.RunFrames(121);
  EXPECT_FALSE(s.b.root->ActiveSelf());
  EXPECT_TRUE(s.a.root->ActiveSelf());
}

// Tries four contacts that must remove nobody: another enemy's body part, the enemy's own part,
// its own root, and an untagged object.
TEST(NPCMoveTowards, ContactsWithoutAnotherFighterDoNothing) {
  TwoEnemies s;
  engine::LogCapture log;
  // Another enemy's body part carries no fighter of its own.
  s.a.npc->OnTriggerEnter(*s.bodyPart);
  EXPECT_TRUE(log.Contains("BURST IN"));
  // The enemy's own parts are not another fighter.
  s.b.npc->OnTriggerEnter(*s.bodyPart);
  s.b.npc->OnTriggerEnter(*s.b.root->GetComponent<engine::CapsuleCollider>());
  // Untagged colliders only write the first line.
  engine::SceneObject& wall = s.engine.CreateObject("wall");
  auto& wallCollider = wall.AddComponent<engine::SphereCollider>();
  // The wall does have a fighter component, so only its missing tag keeps it from being removed.
  wall.AddComponent<NPCMoveTowards>();
  s.a.npc->OnTriggerEnter(wallCollider);
  EXPECT_TRUE(log.Contains("BURST OUt wall"));
  // The first contact wrote the only one; the enemy's own colliders and the wall are turned away
  // earlier.
  EXPECT_EQ(log.Count("BURST IN"), 1);
  // Longer than the 120 frames a removal takes, so one started by mistake would have finished and
  // show below.
  s.engine.RunFrames(130);
  for (const TestEnemy* e : {&s.a, &s.b}) {
    EXPECT_TRUE(e->root->ActiveSelf());
    EXPECT_TRUE(e->npc->isAlive);
    EXPECT_TRUE(e->root->GetComponent<engine::CapsuleCollider>()->Enabled());
  }
}

}  // namespace
