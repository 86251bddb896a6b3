// Counts heap allocations while world coins drift and are collected and earning pop-ups fly. Only
// frames in which objects come or go (a coin collected or lost, a reward coin or its amount label
// made or removed) may allocate; moving world coins, reward coins and labels, flying and landing
// pop-ups, crediting them and counting the balance up allocate nothing.

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <utility>
#include <vector>

#include "bench/AllocationCount.h"

#include "gameplay/CoinEarningController.h"
#include "gameplay/PointEarningController.h"
#include "gameplay/PreLoadedPrefab.h"
#include "gameplay/TimeController.h"
#include "gameplay/WorldCoinsTestScene.h"

namespace com::orvane::gameplay {
namespace {

// Under the address sanitizer every routine frame is its own heap block, so a frame that starts a
// routine (a credited amount counting up) allocates there; the count is then only reported.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRoutineFramesOnTheHeap = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kRoutineFramesOnTheHeap = true;
#else
constexpr bool kRoutineFramesOnTheHeap = false;
#endif
#else
constexpr bool kRoutineFramesOnTheHeap = false;
#endif

struct EconomyScene : test::WorldCoinsScene {
  TimeController& time = Make<TimeController>("time");
  engine::SceneObject& hud = engine.CreateObject("hud");
  engine::SceneObject& canvas = engine.CreateObject("canvas");
  CoinEarningController* popUps = nullptr;
  PointEarningController* points = nullptr;

  EconomyScene() {
    hud.Node().SetPosition({-1.0f, 4.0f, 0.0f});
    engine.BeginBatch();
    gm.coinText = &engine.CreateObject("balance").AddComponent<engine::UILabel>();
    engine.EndBatch();
    PreLoadedPrefab& coinPool = Pool("coinPool", false);
    PreLoadedPrefab& pointPool = Pool("pointPool", true);
    popUps = &Make<CoinEarningController>("popUps", [&](CoinEarningController& c) {
      c.coinContainer = &coinPool;
      c.isMoveTowardsHUD = true;
      c.coinHUDTransformReference = &hud.Node();
      c.animationPosition = {0.0f, 1.0f, 0.0f};
      c.coinMovementSpeed = 6.0f;
    });
    points = &Make<PointEarningController>("points", [&](PointEarningController& p) {
      p.pointContainer = &pointPool;
      p.transformRefereneOfWorldSpaceCanvas = &canvas.Node();
      p.animationPosition = {0.0f, 1.5f, 0.0f};
      p.pointMovementSpeed = 4.0f;
    });
    engine.RunFrame();
    popUps->PreProcess(15.0);
    points->PreProcess(10.0);
  }

  PreLoadedPrefab& Pool(const char* name, bool withLabel) {
    engine.BeginBatch();
    engine::SceneObject& popUp = engine.CreateObject(name);
    if (withLabel) popUp.AddComponent<engine::UILabel>();
    popUp.MarkAsTemplate();
    engine.EndBatch();
    return Make<PreLoadedPrefab>("pool", [&](PreLoadedPrefab& p) {
      p.numberOfPrefabForEachType = 8;
      p.prefabInfoReferences = {{1.0f, &popUp}};
    });
  }

  // A coin falls into the collector, two drift past it and are lost, and a burst of pop-ups with a
  // points pop-up flies; then every frame until it is all over.
  void Round(std::vector<long long>& allocations, std::vector<bool>& changed) {
    WorldCoin({0.0f, -1.2f}, 3, "caught");
    WorldCoin({-2.0f, 2.0f}, 5, "lost");
    WorldCoin({2.0f, 1.0f}, 5, "lost");
    // A placed coin's first frames hand it to the manager and turn its collider into a moving
    // body: part of placing it.
    engine.RunFrames(4);
    popUps->AddMultipleCoinToUser(4, {0.0f, -2.5f, 0.0f}, {0.3f, 0.6f, 0.0f}, {}, 1.0, 0.1f);
    points->AddPointToUser({0.0f, -2.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, 4.0);
    for (int i = 0; i < 300; ++i) {
      const std::set<std::pair<uint32_t, uint32_t>> before = Handles();
      const long long start = g_allocations.load();
      engine.RunFrame();
      allocations.push_back(g_allocations.load() - start);
      changed.push_back(Handles() != before);
    }
  }

  std::set<std::pair<uint32_t, uint32_t>> Handles() const {
    std::set<std::pair<uint32_t, uint32_t>> out;
    for (const auto& o : engine.Objects()) out.insert({o->Handle().index, o->Handle().generation});
    return out;
  }
};

TEST(EconomyAllocation, DriftingCollectedCoinsAndFlyingPopUpsAllocateOnlyWhenObjectsComeOrGo) {
  EconomyScene s;
  std::vector<long long> warmUp;
  std::vector<bool> warmUpChanged;
  s.Round(warmUp, warmUpChanged);  // queues, lists and routine frames reach their size
  const double balanceBefore = s.Balance();

  std::vector<long long> allocations;
  std::vector<bool> changed;
  s.Round(allocations, changed);
  int comingOrGoing = 0;
  long long elsewhere = 0;
  for (std::size_t i = 0; i < allocations.size(); ++i) {
    if (changed[i]) {
      ++comingOrGoing;
    } else if (allocations[i] != 0) {
      std::printf("  frame %zu of the round: %lld allocations\n", i, allocations[i]);
      elsewhere += allocations[i];
    }
  }
  if (!kRoutineFramesOnTheHeap) {
    EXPECT_EQ(elsewhere, 0);
  }
  // The round did its work: coins were caught and lost, a reward coin and its label came and went,
  // and the catch (3) and the four pop-ups (4 x 15) were credited.
  EXPECT_GE(comingOrGoing, 4);
  EXPECT_LE(comingOrGoing, 10) << "most frames only move things";
  EXPECT_EQ(s.cm->WorldCoinCount(), 0);
  EXPECT_TRUE(s.popUps->CoinsInFlight().empty());
  EXPECT_TRUE(s.points->PointsInFlight().empty());
  EXPECT_EQ(s.Balance() - balanceBefore, 3.0 + 60.0);
}

}  // namespace
}  // namespace com::orvane::gameplay
