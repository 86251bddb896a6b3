/*
 * Checks how the roster directs enemies side by side: it releases them all, halts the rest of a
 * side when one arrives at its spot, and sends them on when that one is finished. The Roster
 * fixture builds a front group and one right enemy; Start releases them and Arrive puts one at its
 * spot. Triggers() hands over the animation triggers fired since it was last called, so each check
 * sees only what happened in between.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "game/NPCBehaviour.h"
#include "game/NPCMoveTowards.h"
#include "tests/game/EnemyTestScene.h"

namespace {

using combat_test::MakeEnemy;
using combat_test::TestEnemy;
using Strings = std::vector<std::string>;

// The dance is picked at random, so any of the three passes, but it must be the only trigger
// fired.
bool IsDance(const Strings& t) {
  return t.size() == 1 && (t[0] == "dance0" || t[0] == "dance1" || t[0] == "dance2");
}

struct Roster {
  engine::Engine engine;
  NPCBehaviour* roster = nullptr;
  std::vector<TestEnemy> front;
  TestEnemy right;

  // Front enemies with these agent ids, one right enemy.
  explicit Roster(std::vector<int> frontIds) {
    engine.BeginBatch();
    roster = &engine.CreateObject("roster").AddComponent<NPCBehaviour>();
    for (size_t i = 0; i < frontIds.size(); ++i) {
      // Enemies and their spots stand 2 apart, so moving one onto its spot does not bring it to a
      // neighbour's.
      const float x = static_cast<float>(i) * 2.0f;
      front.push_back(MakeEnemy(engine, {.name = "front" + std::to_string(i), .position = {x, 0, 12},
                                         .spot = {x, 0, 2}, .agentID = frontIds[i], .side = 0}));
      roster->frontSideNPCList.emplace_back(front.back().npc);
    }
    right = MakeEnemy(engine, {.name = "right", .position = {12, 0, 0}, .spot = {2, 0, 0}, .side = 1});
    roster->rightSideNPCList.emplace_back(right.npc);
    engine.EndBatch();
    engine.RunFrame();
  }

  // Reads and drops the triggers of the release, so that later checks start from an empty list.
  void Start() {
    roster->ActivateNPCPhaseOne();
    for (TestEnemy& e : front) e.Triggers();
    right.Triggers();
    engine.RunFrame();
  }
  // Arrival is noticed during a frame, so the move alone would change nothing.
  void Arrive(TestEnemy& e) {
    e.root->Node().SetPosition(e.spot->Node().Position());
    engine.RunFrame();
  }
};

TEST(NPCBehaviour, TotalCountsEveryListEntryIncludingEmptyAndRepeatedOnes) {
  engine::Engine engine;
  engine.BeginBatch();
  auto& roster = engine.CreateObject("roster").AddComponent<NPCBehaviour>();
  TestEnemy a = MakeEnemy(engine, {.name = "a"});
  // Expected total: 1 from here, 2 from the front list with its null entry, and 1 for the same
  // enemy listed again on the left, which makes 4.
  roster.totalEnemyOnLevel = 1;  // the editor value is a start
  roster.frontSideNPCList = {a.npc, nullptr};
  roster.leftSideNPCList = {a.npc};
  engine.EndBatch();
  engine.RunFrame();
  EXPECT_EQ(roster.totalEnemyOnLevel, 4);
  EXPECT_EQ(NPCBehaviour::Instance.Get(), &roster);
}

TEST(NPCBehaviour, ReleaseStartsEveryEnemyOfEverySide) {
  Roster r({1, 2});
  r.roster->ActivateNPCPhaseOne();
  for (TestEnemy* e : {&r.front[0], &r.front[1], &r.right}) {
    EXPECT_TRUE(e->npc->isMove);
    EXPECT_TRUE(e->npc->isAlive);
    EXPECT_EQ(e->Triggers(), Strings{"run"});
  }
}

TEST(NPCBehaviour, FirstToArriveStopsItsSideUntilItIsFinished) {
  Roster r({1, 2, 3});
  r.Start();
  r.Arrive(r.front[0]);
  EXPECT_TRUE(r.front[0].npc->isReachedToPlayer);
  EXPECT_FALSE(r.front[0].agent->IsStopped());
  for (TestEnemy* e : {&r.front[1], &r.front[2]}) {
    EXPECT_TRUE(e->agent->IsStopped());
    EXPECT_TRUE(IsDance(e->Triggers()));
    EXPECT_TRUE(e->npc->isMove) << "a stopped enemy still tests arrival";
  }
  EXPECT_FALSE(r.right.agent->IsStopped()) << "other sides are left alone";

  // The fighter at the spot is finished: the others move on, and the next to arrive stops the rest.
  r.roster->ActivateNextNPC(1, 0);
  for (TestEnemy* e : {&r.front[1], &r.front[2]}) {
    EXPECT_FALSE(e->agent->IsStopped());
    EXPECT_EQ(e->Triggers(), Strings{"run"});
  }
  // The last in the list arrives ahead of the middle one, so the halt goes by who arrives and not
  // by list order.
  r.Arrive(r.front[2]);
  EXPECT_TRUE(r.front[1].agent->IsStopped());
  EXPECT_FALSE(r.front[2].agent->IsStopped());
}

// The arriving enemy is told apart only by its agent id, so everyone sharing that id is spared the
// halt and may arrive too.
TEST(NPCBehaviour, EnemiesSharingAnIdOnASideDoNotStopEachOther) {
  Roster r({5, 5});
  r.Start();
  r.Arrive(r.front[0]);
  EXPECT_FALSE(r.front[1].agent->IsStopped());
  EXPECT_TRUE(r.front[1].Triggers().empty());
  r.Arrive(r.front[1]);
  EXPECT_TRUE(r.front[0].npc->isReachedToPlayer);
  EXPECT_TRUE(r.front[1].npc->isReachedToPlayer);
}

TEST(NPCBehaviour, RemovedEnemiesOnlyTakeTheTriggerAndUnknownSidesDoNothing) {
  Roster r({1, 2});
  r.Start();
  r.front[1].root->SetActive(false);
  // Called directly, with no arrival: id 1 is spared and id 2, now inactive, is the one to be
  // halted.
  r.roster->SetAgentID(1, 0);
  EXPECT_FALSE(r.front[1].agent->IsStopped()) << "an inactive agent is not stopped";
  EXPECT_TRUE(IsDance(r.front[1].Triggers()));
  for (const int side : {-1, 3}) {
    // No enemy has id 9, so if -1 or 3 were taken for the front side, the front enemy would be
    // halted and the checks below would fail.
    r.roster->SetAgentID(9, side);
    r.roster->ActivateNextNPC(9, side);
  }
  EXPECT_FALSE(r.front[0].agent->IsStopped());
  EXPECT_TRUE(r.front[0].Triggers().empty());
}

}  // namespace
