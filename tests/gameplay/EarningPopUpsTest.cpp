#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "EarningPopUpsTestScene.h"
#include "gameplay_service/GlobalMonetizationStateController.h"
#include "gameplay_service/UIMonetizationController.h"

namespace com::orvane::gameplay {
namespace {

using test::EarningScene;

bool Finite(engine::Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Earning once before every frame: a coin spawns, the throttle stays closed for its period (0.0167 s
// off per cycle) and the coin after it carries every earning stacked in between.
TEST(CoinEarningController, TheThrottlePeriodFollowsTheProgressionAndStackedEarningsRideTheNextCoin) {
  struct Row {
    float progression;
    int framesBetweenCoins;
  };
  const Row rows[] = {{0.0f, 7}, {0.5f, 5}, {1.0f, 2}, {2.0f, 1}};
  std::printf("  progression | throttle s | frames between coins\n");
  for (const Row& r : rows) {
    EarningScene f;
    CoinEarningController& coins = f.Coins(40, true);
    f.engine.RunFrame();
    coins.PreProcess(10.0, r.progression);
    std::vector<int> spawnedAt;
    std::vector<double> carried;
    for (int i = 0; i < 22; ++i) {
      const std::size_t before = coins.CoinsInFlight().size();
      coins.AddCoinToUser({0, 0, 0}, {1, 0, 0});
      if (coins.CoinsInFlight().size() > before) {
        spawnedAt.push_back(i);
        carried.push_back(coins.CoinsInFlight().back().amountOfCoinToBeAdded);
      }
      f.engine.RunFrame();
    }
    std::printf("  %11.1f | %10.3f | %d\n", static_cast<double>(r.progression),
                static_cast<double>(coins.ThrottlePeriod()), spawnedAt.size() > 1 ? spawnedAt[1] - spawnedAt[0] : -1);
    ASSERT_GE(spawnedAt.size(), 3u) << r.progression;
    EXPECT_EQ(spawnedAt[0], 0) << r.progression;
    for (std::size_t k = 1; k < spawnedAt.size(); ++k) {
      EXPECT_EQ(spawnedAt[k] - spawnedAt[k - 1], r.framesBetweenCoins) << r.progression;
      EXPECT_EQ(carried[k], 10.0 * r.framesBetweenCoins) << r.progression;
    }
    EXPECT_EQ(carried[0], 10.0);
  }
}

// The two crediting modes, and the run's total: in HUD mode the balance rises only as coins land
// (a throttled earning waits in the stack for the next coin or the run's end), otherwise at once for
// every earning, coin or not. Either way it ends exactly at the earnings.
TEST(CoinEarningController, HudModeCreditsOnLandingTheOtherModeAtOnceBothEndExactly) {
  for (const bool hudMode : {true, false}) {
    EarningScene f;
    CoinEarningController& coins = f.Coins(8, hudMode);
    f.engine.RunFrame();
    coins.PreProcess(25.0);
    for (int i = 0; i < 3; ++i) coins.AddCoinToUser({0, 0, 0}, {0.5f, 0, 0});  // one coin, two stacked
    ASSERT_EQ(coins.CoinsInFlight().size(), 1u);
    f.engine.RunFrame();
    f.engine.RunFrame();
    if (hudMode) {
      EXPECT_EQ(f.Balance(), 0.0) << "nothing landed yet";
    } else {
      EXPECT_GT(f.Balance(), 0.0) << "credited as earned";
    }
    ASSERT_GE(f.RunUntil([&] { return coins.CoinsInFlight().empty() && !f.gm.IsCurrencyAnimationRunning(); }), 0);
    EXPECT_EQ(f.Balance(), hudMode ? 25.0 : 75.0);
    EXPECT_EQ(coins.GetNumberOfCoinEarnedInThisLevel(), hudMode ? 25.0 : 75.0);
    coins.PostProcess();
    f.RunUntil([&] { return !coins.IsRoutineRunning() && !f.gm.IsCurrencyAnimationRunning(); });
    EXPECT_FALSE(coins.IsRoutineRunning()) << "the routine ends once the run is over and no coin flies";
    EXPECT_EQ(f.Balance(), 75.0) << hudMode;
    EXPECT_EQ(coins.GetNumberOfCoinEarnedInThisLevel(), 75.0) << "readable after the run";
  }
}

// Amounts that no coin carries reach the balance all the same.
TEST(CoinEarningController, NothingEarnedIsLost) {
  struct Case {
    const char* name;
    int poolCopies;
    bool runEndsFirst;
  };
  const Case cases[] = {
      {"stacked by the throttle when the run ends", 8, false},
      {"earned with no run active", 8, true},
      {"the pool gives no coin, then the run ends", 0, false},
  };
  for (const Case& c : cases) {
    EarningScene f;
    CoinEarningController& coins = f.Coins(c.poolCopies, true);
    f.engine.RunFrame();
    coins.PreProcess(4.0);
    if (c.runEndsFirst) coins.PostProcess();
    for (int i = 0; i < 5; ++i) coins.AddCoinToUser({0, 0, 0}, {0.5f, 0, 0});
    if (c.poolCopies == 0) {
      EXPECT_EQ(coins.StackedAmount(), 20.0) << c.name << ": an empty pool keeps the amount stacked";
      EXPECT_TRUE(f.log.Contains("the coin pool gave no coin")) << c.name;
    }
    coins.PostProcess();
    f.RunUntil([&] { return coins.CoinsInFlight().empty() && !f.gm.IsCurrencyAnimationRunning(); });
    EXPECT_EQ(f.Balance(), 20.0) << c.name;
    EXPECT_EQ(coins.GetNumberOfCoinEarnedInThisLevel(), 20.0) << c.name;
    EXPECT_EQ(coins.StackedAmount(), 0.0) << c.name;
  }
}

// Coins still flying when a new run starts, or when the controller's object is switched off (its
// routine ends), land at once instead of hanging in the air with their money.
TEST(CoinEarningController, CoinsCutOffMidFlightAreCreditedAndGivenBack) {
  for (const bool restart : {true, false}) {
    EarningScene f;
    CoinEarningController& coins = f.Coins(8, true);
    f.engine.RunFrame();
    coins.PreProcess(30.0);
    coins.AddCoinToUser({0, 0, 0}, {0.5f, 0, 0});
    f.engine.RunFrame();
    coins.PostProcess();
    ASSERT_EQ(coins.CoinsInFlight().size(), 1u);
    if (restart) {
      coins.PreProcess(30.0);
    } else {
      coins.Object().SetActive(false);
    }
    f.RunUntil([&] { return !f.gm.IsCurrencyAnimationRunning(); });
    EXPECT_EQ(f.Balance(), 30.0) << restart;
    EXPECT_TRUE(coins.CoinsInFlight().empty()) << restart;
    const PreLoadedPrefab& pool = *coins.coinContainer;
    EXPECT_EQ(pool.ActiveCount(), 0) << restart;
  }
}

TEST(CoinEarningController, ZeroLengthLegsCountAsCompleteWithFiniteScales) {
  {  // no displacement, no offset: both legs have no length
    EarningScene f;
    CoinEarningController& coins = f.Coins(8, false);
    coins.animationPosition = {0, 0, 0};
    f.engine.RunFrame();
    coins.PreProcess(5.0);
    coins.AddCoinToUser({1, 1, 0});  // no displacement, no offset: both legs have no length
    ASSERT_EQ(coins.CoinsInFlight().size(), 1u);
    engine::SceneNode* node = coins.CoinsInFlight().front().coinContainerTransformReference.Get();
    EXPECT_TRUE(coins.CoinsInFlight().front().isInitialDisplacementComplete);
    f.engine.RunFrame();
    EXPECT_TRUE(coins.CoinsInFlight().empty()) << "landed in its first cycle";
    EXPECT_TRUE(Finite(node->LocalScale()));
    EXPECT_FALSE(node->Object().ActiveSelf());
  }

  // A HUD whose first-leg end lies on it: a second leg of no length, and the HUD moves off later.
  EarningScene g;
  CoinEarningController& hudCoins = g.Coins(8, true);
  hudCoins.animationPosition = {0, 0, 0};
  g.hud.Node().SetPosition({0, 0, 0});
  g.engine.RunFrame();
  hudCoins.PreProcess(5.0);
  hudCoins.AddCoinToUser({0, 0, 0});
  EXPECT_EQ(hudCoins.CoinsInFlight().front().initialDistanceFromDisplacementToTarget, 0.0f);
  g.hud.Node().SetPosition({0, 3, 0});
  engine::SceneNode* hudCoin = hudCoins.CoinsInFlight().front().coinContainerTransformReference.Get();
  g.engine.RunFrame();
  EXPECT_TRUE(Finite(hudCoin->LocalScale()));
  ASSERT_GE(g.RunUntil([&] { return hudCoins.CoinsInFlight().empty() && !g.gm.IsCurrencyAnimationRunning(); }), 0);
  EXPECT_EQ(g.Balance(), 5.0);
}

// Coins move by the frame time with slow motion taken out, and by the real frame time when there
// is no time controller (one warning).
TEST(CoinEarningController, CoinsIgnoreSlowMotionAndFallBackToTheRealDeltaWithoutATimeController) {
  auto firstStep = [](bool withTimeController, bool slowed) {
    EarningScene f(withTimeController);
    CoinEarningController& coins = f.Coins(8, false);
    f.engine.RunFrame();
    if (slowed) {
      TimeController::Instance->DoSlowMotion(false, 0.05f, 0.5f, nullptr, {});
      f.RunUntil([&] { return f.engine.GetTime().TimeScale() == 0.5f && !TimeController::Instance->Enabled(); });
      EXPECT_EQ(f.engine.GetTime().TimeScale(), 0.5f);
    }
    coins.PreProcess(1.0);
    coins.AddCoinToUser({0, 0, 0}, {5, 0, 0});
    f.engine.RunFrame();
    const float moved = coins.CoinsInFlight().front().coinContainerTransformReference->Position().x;
    EXPECT_EQ(f.log.Contains("no TimeController in the scene"), !withTimeController);
    return moved;
  };
  const float normal = firstStep(true, false);
  EXPECT_NEAR(normal, 10.0f / 60.0f, 1e-4f);
  EXPECT_NEAR(firstStep(true, true), normal, 1e-4f) << "slow motion leaves coins at their speed";
  EXPECT_NEAR(firstStep(false, false), normal, 1e-4f);
}

// A burst adds its first coin at once and one more every delay of real time, through the throttle.
TEST(CoinEarningController, ABurstAddsOneCoinAtOnceAndTheRestEveryDelayIgnoringTheThrottle) {
  EarningScene f;
  CoinEarningController& coins = f.Coins(8, true);
  coins.coinMovementSpeed = 0.5f;  // slow enough that no coin lands during the burst
  f.engine.RunFrame();
  coins.PreProcess(2.0);
  const double t0 = f.engine.GetTime().RealTime();
  coins.AddMultipleCoinToUser(5, {0, 0, 0}, {1, 0, 0});
  std::vector<double> at = {0.0};
  std::size_t seen = coins.CoinsInFlight().size();
  EXPECT_EQ(seen, 1u);
  for (int i = 0; i < 150; ++i) {
    f.engine.RunFrame();
    if (coins.CoinsInFlight().size() > seen) {
      seen = coins.CoinsInFlight().size();
      at.push_back(f.engine.GetTime().RealTime() - t0);
    }
  }
  ASSERT_EQ(at.size(), 5u);
  for (std::size_t k = 0; k < at.size(); ++k) EXPECT_NEAR(at[k], 0.5 * static_cast<double>(k), 1.0 / 60.0) << k;
  coins.PostProcess();
  f.RunUntil([&] { return coins.CoinsInFlight().empty() && !f.gm.IsCurrencyAnimationRunning(); }, 3000);
  EXPECT_EQ(f.Balance(), 10.0);
}

TEST(EarningPopUps, AnEarningThatIsNotAFiniteNumberIsRefusedWithALogLine) {
  EarningScene f;
  CoinEarningController& coins = f.Coins(8, false);
  PointEarningController& points = f.Points();
  f.engine.RunFrame();
  coins.PreProcess(10.0);
  points.PreProcess(10.0);
  for (const double multiplier : {std::nan(""), HUGE_VAL}) {
    coins.AddCoinToUser({0, 0, 0}, {1, 0, 0}, {}, multiplier);
    points.AddPointToUser({0, 0, 0}, {1, 0, 0}, multiplier);
  }
  coins.AddCoinToUser({0, 0, 0}, {1, 0, 0});
  EXPECT_TRUE(f.log.Contains("CoinEarningController: an earning that is not a finite number is refused"));
  EXPECT_TRUE(f.log.Contains("PointEarningController: an earning that is not a finite number is refused"));
  EXPECT_EQ(coins.GetNumberOfCoinEarnedInThisLevel(), 10.0);
  EXPECT_EQ(points.GetNumberOfPointEarnedInThisLevel(), 0.0);
  EXPECT_EQ(coins.CoinsInFlight().size(), 1u);
  EXPECT_TRUE(points.PointsInFlight().empty());
}

// An active coin-earning offer doubles coins and points; without the reference nothing doubles.
TEST(EarningPopUps, TheCoinEarningBoosterDoublesCoinsAndPoints) {
  for (const bool active : {false, true}) {
    EarningScene f;
    auto& offer = f.Make<service::UIMonetizationController>("offer", [](service::UIMonetizationController& o) {
      o.trackerName = "COIN_EARN";
    });
    auto& global = f.Make<service::GlobalMonetizationStateController>(
        "monetization", [&](service::GlobalMonetizationStateController& g) { g.earningBooster = &offer; });
    f.store.SetInt(offer.ActiveKey(), active ? 1 : 0);
    CoinEarningController& coins = f.Coins(8, false);
    PointEarningController& points = f.Points();
    coins.globalMonetizationStateControllerReference = &global;
    points.globalMonetizationStateControllerReference = &global;
    f.engine.RunFrame();
    coins.PreProcess(10.0);
    points.PreProcess(10.0);
    coins.AddCoinToUser({0, 0, 0}, {}, {}, 1.5);
    points.AddPointToUser({0, 0, 0}, {}, 1.5);
    EXPECT_EQ(coins.GetNumberOfCoinEarnedInThisLevel(), active ? 30.0 : 15.0);
    EXPECT_EQ(points.GetNumberOfPointEarnedInThisLevel(), active ? 30.0 : 15.0);
  }
}

TEST(PointEarningController, APopUpShowsItsAmountFollowedByDollarFacesAwayFromTheCameraAndShrinksAway) {
  EarningScene f;
  PointEarningController& points = f.Points();
  f.engine.RunFrame();
  points.PreProcess(250.0, 0.7f);
  points.AddPointToUser({0, 0, 0}, {1, 0, 0}, 1.0, {1, 0, 0, 1});
  points.AddPointToUser({0, 0, 0}, {1, 0, 0}, 10.0);
  ASSERT_EQ(points.PointsInFlight().size(), 2u);
  engine::SceneNode* first = points.PointsInFlight()[0].pointContainerTransformReference.Get();
  engine::SceneNode* second = points.PointsInFlight()[1].pointContainerTransformReference.Get();
  const engine::UILabel* label = first->Object().GetComponent<engine::UILabel>();
  EXPECT_EQ(label->text, "250$");
  EXPECT_EQ(label->color, (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(second->Object().GetComponent<engine::UILabel>()->text, "3K$");
  EXPECT_EQ(second->Object().GetComponent<engine::UILabel>()->color, engine::Color::White()) << "its own colour";
  EXPECT_EQ(first->Parent(), &f.canvas.Node());
  EXPECT_NEAR(engine::Vec3::Dot(first->Forward(), {0, 0, 1}), 1.0f, 1e-5f) << "along camera to spawn";
  EXPECT_EQ(first->LocalScale(), engine::Vec3::Zero());
  EXPECT_EQ(points.GetNumberOfPointEarnedInThisLevel(), 2750.0);

  // Grows to full size on the first leg, shrinks on the second, and is given back at its end.
  float largest = 0.0f;
  bool shrank = false;
  const int frames = f.RunUntil([&] {
    const float s = first->LocalScale().x;
    if (s < largest) shrank = true;
    largest = std::max(largest, s);
    return points.PointsInFlight().empty();
  });
  ASSERT_GE(frames, 0);
  EXPECT_EQ(largest, 1.0f);
  EXPECT_TRUE(shrank);
  EXPECT_FALSE(first->Object().ActiveSelf());
  EXPECT_LT(engine::Vec3::Distance(first->Position(), {1, 2, 0}), 0.6f) << "given back within a step of its end";
  EXPECT_EQ(points.pointContainer->ActiveCount(), 0);
}

// Points run on game time: slowed down, they take longer (their steps are both fewer and shorter).
TEST(PointEarningController, PopUpsSlowDownWithTheGame) {
  auto framesToArrive = [](float timeScale) {
    EarningScene f;
    PointEarningController& points = f.Points();
    f.engine.RunFrame();
    f.engine.GetTime().SetTimeScale(timeScale);
    points.PreProcess(1.0);
    points.AddPointToUser({0, 0, 0}, {2, 0, 0});
    return f.RunUntil([&] { return points.PointsInFlight().empty(); });
  };
  const int normal = framesToArrive(1.0f);
  const int slowed = framesToArrive(0.5f);
  ASSERT_GT(normal, 0);
  EXPECT_GE(slowed, 2 * normal);
}

TEST(PointEarningController, EarningsWithNoRunOrNoPopUpAreCountedAndTheStackRidesTheNextPopUp) {
  {  // an empty pool
    EarningScene f;
    PointEarningController& emptyPool = f.Points(0);
    f.engine.RunFrame();
    emptyPool.AddPointToUser({0, 0, 0}, {1, 0, 0});
    emptyPool.PreProcess(40.0);
    emptyPool.AddPointToUser({0, 0, 0}, {1, 0, 0});
    emptyPool.AddPointToUser({0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(emptyPool.GetNumberOfPointEarnedInThisLevel(), 80.0);
    EXPECT_EQ(emptyPool.StackedAmount(), 80.0);
    EXPECT_TRUE(f.log.Contains("the pop-up pool gave no pop-up"));
  }

  EarningScene g;
  PointEarningController& points = g.Points();
  g.engine.RunFrame();
  points.PreProcess(40.0);
  points.PostProcess();
  points.AddPointToUser({0, 0, 0}, {1, 0, 0});
  EXPECT_EQ(points.GetNumberOfPointEarnedInThisLevel(), 40.0) << "counted after the run";
  EXPECT_TRUE(points.PointsInFlight().empty()) << "no pop-up left standing";

  // A pop-up of no displacement and no offset: both legs done at once, no NaN scale.
  points.animationPosition = {0, 0, 0};
  points.PreProcess(40.0);
  points.AddPointToUser({3, 0, 0}, {0, 0, 0});
  engine::SceneNode* node = points.PointsInFlight().front().pointContainerTransformReference.Get();
  g.engine.RunFrame();
  EXPECT_TRUE(Finite(node->LocalScale()));
  g.engine.RunFrame();
  EXPECT_TRUE(points.PointsInFlight().empty());
}

}  // namespace
}  // namespace com::orvane::gameplay
