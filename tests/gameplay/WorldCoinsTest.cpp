/*
 * Exercises CoinManager in two roles: splitting an earned amount into reward coins that fly and
 * credit the balance, and moving the world coins that the collector picks up, with or without the
 * magnet. Most cases build a WorldCoinsScene, change fields or call the manager, then step the
 * engine frame by frame and read the scene, the stored balance or the log. Durations are counted
 * in frames of 1/60 s. Money reaches the balance about a second after a reward coin starts, so a
 * case that checks it must first run enough frames for the last coin to land.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "WorldCoinsTestScene.h"
#include "engine/animation/Animator.h"

namespace com::orvane::gameplay {
namespace {

using test::WorldCoinsScene;

TEST(CoinManager, AnEarnedAmountIsSplitIntoTheLargestCoinThatDividesIt) {
  struct Row {
    int amount;
    int value;
    int count;
  };
  // Each row is amount, coin value, coin count, and value times count gives the amount back when
  // it is positive. 12 becomes two coins of 6, not three of 4, because the largest value that
  // divides the amount wins. 8 becomes two of 4 and 9 three of 3, so an amount is not
  // automatically a coin of its own. Zero and negative amounts give 0 and 0.
  const Row rows[] = {{0, 0, 0},  {11, 1, 11}, {12, 6, 2},  {14, 7, 2},  {100, 25, 4}, {-5, 0, 0},
                      {-100, 0, 0}, {30, 10, 3}, {15, 5, 3}, {8, 4, 2}, {9, 3, 3},   {49, 7, 7}};
  std::printf("  amount | coin value | coins\n");
  for (const Row& r : rows) {
    const CoinManager::CoinSplit split = CoinManager::SplitIntoCoins(r.amount);
    std::printf("  %6d | %10d | %5d\n", r.amount, split.value, split.count);
    EXPECT_EQ(split.value, r.value) << r.amount;
    EXPECT_EQ(split.count, r.count) << r.amount;
  }
}

// Per frame: how many reward coins appeared, and the labels shown.
struct SpawnLog {
  std::vector<uint64_t> spawnFrames;
  std::set<const CoinMovement*> seen;
  void Sample(WorldCoinsScene& s) {
    for (CoinMovement* c : s.RewardCoins()) {
      // The insert reports true for a pointer not met before, so a coin that stays in the scene
      // for many frames is logged once, with the frame in which it was first found. Sample must
      // therefore run after each frame, or the logged frame comes too late.
      if (seen.insert(c).second) spawnFrames.push_back(s.engine.GetTime().FrameCount());
    }
  }
};

TEST(CoinManager, AnEarnOfOneHundredShowsFourCoinsOfTwentyFiveCreditedAsTheirLabelsAppear) {
  WorldCoinsScene s;
  s.cm->AddCoinToUser(100, {1, 0, 0, 1});
  SpawnLog spawns;
  std::map<double, int> creditFrames;  // balance -> frame it was reached
  double last = s.Balance();
  std::set<std::string> texts;
  for (int frame = 0; frame < 300; ++frame) {
    s.engine.RunFrame();
    spawns.Sample(s);
    for (engine::UILabel* l : s.Labels()) texts.insert(l->text);
    if (s.Balance() != last) {
      last = s.Balance();
      // Keyed by balance, so the map later walks the credits in rising order: 25, 50, 75, 100. The
      // i-th entry then belongs to the i-th coin that appeared.
      creditFrames[last] = static_cast<int>(s.engine.GetTime().FrameCount());
    }
  }
  ASSERT_EQ(spawns.spawnFrames.size(), 4u);
  for (size_t i = 1; i < spawns.spawnFrames.size(); ++i) EXPECT_GT(spawns.spawnFrames[i], spawns.spawnFrames[i - 1]);
  EXPECT_EQ(texts, std::set<std::string>{"+25 $"});
  ASSERT_EQ(creditFrames.size(), 4u);
  int i = 0;
  for (const auto& [balance, frame] : creditFrames) {
    EXPECT_EQ(balance, 25.0 * (i + 1));
    // About one second after its coin started.
    const int delay = frame - static_cast<int>(spawns.spawnFrames[static_cast<size_t>(i)]);
    // One second is 60 frames; the window of 59 to 62 leaves room for the frame on which the coin
    // is sampled and the one on which its credit lands.
    EXPECT_GE(delay, 59);
    EXPECT_LE(delay, 62);
    ++i;
  }
  EXPECT_EQ(s.Balance(), 100.0);
  EXPECT_TRUE(s.RewardCoins().empty()) << "every coin and label is gone after its linger";
  EXPECT_TRUE(s.Labels().empty());
}

TEST(CoinManager, AnEarnOfElevenSpawnsElevenCoinsAtLeastAnEleventhOfASecondApart) {
  WorldCoinsScene s;
  s.cm->AddCoinToUser(11, {1, 1, 1, 1});
  SpawnLog spawns;
  for (int frame = 0; frame < 400; ++frame) {
    s.engine.RunFrame();
    spawns.Sample(s);
  }
  ASSERT_EQ(spawns.spawnFrames.size(), 11u);
  for (size_t i = 1; i < spawns.spawnFrames.size(); ++i) {
    // The gap of 1/11 s is about 5.45 frames, so coins are at least 6 frames apart: 6/60 is 0.1 s
    // and passes, while 5/60 is 0.083 s and would fail.
    EXPECT_GE(static_cast<double>(spawns.spawnFrames[i] - spawns.spawnFrames[i - 1]) / 60.0, 1.0 / 11.0);
  }
  EXPECT_EQ(s.Balance(), 11.0);
}

TEST(CoinManager, SeveralRequestsTakeTurnsAtOneCoinPerFrame) {
  WorldCoinsScene s;
  // A spacing of 1/1000 s is far shorter than a frame, so the limit of one coin per frame is what
  // spreads these out, and it is shared by both requests.
  s.cm->AddCoinToUser(1000, {1, 1, 1, 1});  // 40 coins of 25, 1/1000 s apart
  s.cm->AddCoinToUser(30, {1, 1, 1, 1});    // 3 of 10
  SpawnLog spawns;
  std::map<uint64_t, int> perFrame;
  for (int frame = 0; frame < 400; ++frame) {
    s.engine.RunFrame();
    const size_t before = spawns.spawnFrames.size();
    spawns.Sample(s);
    // The growth of the log during this sample is the number of coins that first appeared in this
    // frame.
    perFrame[s.engine.GetTime().FrameCount()] = static_cast<int>(spawns.spawnFrames.size() - before);
  }
  EXPECT_EQ(spawns.spawnFrames.size(), 43u);
  for (const auto& [frame, n] : perFrame) EXPECT_LE(n, 1) << "frame " << frame;
  EXPECT_EQ(s.Balance(), 1030.0);
}

TEST(CoinManager, AnEarnOfZeroOrFewerCoinsDoesNothing) {
  for (int amount : {0, -1, -25, -1000000}) {
    SCOPED_TRACE(amount);
    WorldCoinsScene s;
    s.cm->AddCoinToUser(amount, {1, 1, 1, 1});
    // Checked before a frame runs, so the request is refused at the call and never waits in the
    // queue.
    EXPECT_EQ(s.cm->PendingRequestCount(), 0);
    s.engine.RunFrames(120);
    EXPECT_TRUE(s.RewardCoins().empty());
    EXPECT_EQ(s.Balance(), 0.0);
  }
}

TEST(CoinManager, DefaultColoursComeFromTheInnerEntriesOrTheOneThereIs) {
  const engine::Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1}, grey{0.5f, 0.5f, 0.5f, 1};
  struct Case {
    const char* name;
    std::vector<engine::Color> colours;
    std::set<std::vector<float>> expected;
  };
  auto key = [](engine::Color c) { return std::vector<float>{c.r, c.g, c.b, c.a}; };
  // With four colours the picks come from the middle two, with two colours from the second, and a
  // single colour is used as it is. An empty list falls back to white.
  const Case cases[] = {
      {"none", {}, {key(engine::Color::White())}},
      {"one", {grey}, {key(grey)}},
      {"two", {red, green}, {key(green)}},
      {"four", {red, green, blue, grey}, {key(green), key(blue)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WorldCoinsScene s;
    s.cm->coinDefaultColor = c.colours;
    std::set<std::vector<float>> seen;
    // The sets must match exactly, so both inner colours of the four-colour case have to turn up;
    // forty earns give them ample chance.
    for (int i = 0; i < 40; ++i) {
      s.cm->AddCoinToUser(1);
      s.engine.RunFrames(2);
      for (CoinMovement* m : s.RewardCoins()) seen.insert(key(m->coinCircleReference->color));
    }
    EXPECT_EQ(seen, c.expected);
  }
}

TEST(CoinManager, AWorldCoinRampsUpDriftsAndIsLostAtTheEndOfItsPath) {
  WorldCoinsScene s;
  // At x = 3 the coin passes well clear of the collector, which sits at x = 0, so the end of its
  // path is what removes it.
  engine::SceneObject& coin = s.WorldCoin({3.0f, 2.0f}, 5);
  engine::Ref<engine::SceneObject> ref(coin);
  s.engine.RunFrame();
  EXPECT_EQ(s.cm->WorldCoinCount(), 1);
  EXPECT_EQ(coin.Node().Parent(), &s.coins.Node());
  std::vector<float> steps;
  float y = coin.Node().Position().y;
  // The reference turns false once the object is destroyed, which ends the loop; the cap of 400
  // stops a coin that never leaves. The trip takes about 195 frames: 0.5 units during the
  // half-second ramp, then 5.5 units at 2 units/s.
  while (ref && steps.size() < 400) {
    s.engine.RunFrame();
    if (!ref) break;
    const float now = ref->Node().Position().y;
    steps.push_back(y - now);
    y = now;
    EXPECT_FLOAT_EQ(ref->Node().Position().x, 3.0f);
  }
  ASSERT_FALSE(ref) << "the coin is removed near its destination";
  // The ramp: the step grows for 0.5 s (30 frames), then holds at 2 units/s.
  ASSERT_GT(steps.size(), 40u);
  EXPECT_LT(steps[2], steps[20]);
  EXPECT_NEAR(steps[35], 2.0f / 60.0f, 1e-4f);
  // It went down 6 units and earned nothing.
  EXPECT_NEAR(y, 2.0f - 6.0f, CoinManager::kLostDistance + 0.04f);
  EXPECT_EQ(s.cm->WorldCoinCount(), 0);
  s.engine.RunFrames(10);
  EXPECT_EQ(s.Balance(), 0.0);
  EXPECT_TRUE(s.RewardCoins().empty());
}

TEST(CoinManager, WithoutAPositiveAccelerationCoinsStartAtFullSpeed) {
  for (float acceleration : {0.0f, -2.0f}) {
    SCOPED_TRACE(acceleration);
    // PreProcess is held back so that it runs after the acceleration has been changed.
    WorldCoinsScene s(false);
    s.cm->coinAcceleration = acceleration;
    s.cm->PreProcess();
    engine::SceneObject& coin = s.WorldCoin({3.0f, 2.0f}, 5);
    s.engine.RunFrames(2);
    const float y0 = coin.Node().Position().y;
    s.engine.RunFrame();
    const float y1 = coin.Node().Position().y;
    // A division by an acceleration of zero would show up here as NaN or infinity.
    EXPECT_TRUE(std::isfinite(y1));
    EXPECT_NEAR(y0 - y1, 2.0f / 60.0f, 1e-4f);
  }
}

TEST(CoinManager, ACoinThatTouchesTheCollectorEarnsItsValueOnce) {
  WorldCoinsScene s;
  // Straight above the collector, 2 units up: it drifts into the trigger.
  engine::SceneObject& coin = s.WorldCoin({0.0f, -1.0f}, 14);
  engine::Ref<engine::SceneObject> ref(coin);
  for (int i = 0; i < 120 && ref; ++i) s.engine.RunFrame();
  ASSERT_FALSE(ref) << "collected and removed";
  // The world coin itself credits nothing; its 14 arrives through reward coins, which need these
  // frames to appear and fly.
  s.engine.RunFrames(240);
  EXPECT_EQ(s.Balance(), 14.0);
  EXPECT_EQ(s.log.Count("no CoinManager"), 0);
}

TEST(CoinManager, TheMagnetPullsCoinsInAndItsTimeStacks) {
  WorldCoinsScene s;
  engine::Animator& animator = s.engine.CreateObject("magnetFx").AddComponent<engine::Animator>();
  animator.graph.parameters = {{"ACTIVE"}, {"DEACTIVE"}};
  animator.graph.states = {{"Off"}, {"On"}};
  engine::AnimatorTransition on{"Off", false, "On", {{"ACTIVE"}}};
  engine::AnimatorTransition off{"On", false, "Off", {{"DEACTIVE"}}};
  animator.graph.transitions = {on, off};
  s.cm->magnetEffectAnimator = &animator;

  // Far to the side: without the magnet it would drift past.
  engine::SceneObject& coin = s.WorldCoin({4.0f, 2.0f}, 10);
  engine::Ref<engine::SceneObject> ref(coin);
  s.engine.RunFrame();
  s.cm->EnableMagnetAsPowerUp(2.0f);
  // The second call adds to the time left instead of replacing it, so the magnet runs for 2 + 1 =
  // 3 s, or about 180 frames.
  s.cm->EnableMagnetAsPowerUp(1.0f);
  std::vector<std::string> states;
  int magnetFrames = 0;
  bool trailOn = false;
  for (int i = 0; i < 300; ++i) {
    s.engine.RunFrame();
    if (ref) trailOn = trailOn || ref->GetComponent<engine::Trail>()->emitting;
    magnetFrames += s.cm->IsPlayerUsingMagnet() ? 1 : 0;
    const std::string state(animator.CurrentStateName());
    // Repeated names are collapsed, so the list holds state changes. A second ACTIVE left waiting
    // would switch the animator back on after DEACTIVE and add a third entry.
    if (states.empty() || states.back() != state) states.push_back(state);
  }
  EXPECT_FALSE(ref) << "pulled to the collector and collected";
  EXPECT_TRUE(trailOn) << "a magnetised coin shows its trail";
  EXPECT_EQ(states, (std::vector<std::string>{"On", "Off"})) << "one ACTIVE and one DEACTIVE";
  EXPECT_NEAR(magnetFrames / 60.0, 3.0, 0.15);
  EXPECT_EQ(s.Balance(), 10.0);
}

TEST(CoinManager, WhilePausedWorldCoinsAndTheMagnetStandStillButRewardCoinsFly) {
  WorldCoinsScene s;
  s.gm.EnableGamePauseFeature();
  s.gm.pauseSceneAppearDuration = 0.1f;
  engine::SceneObject& coin = s.WorldCoin({3.0f, 2.0f}, 5);
  s.engine.RunFrames(5);
  s.cm->EnableMagnetAsPowerUp(1.0f);
  s.cm->DisablePlayerMagnetPulling();  // the power-up's timer runs, the pull is off for this test
  s.gm.PauseGame();
  // Half a second lets the pause scene, which takes 0.1 s to appear, finish before the standstill
  // is measured.
  s.engine.RunFrames(30);
  ASSERT_TRUE(s.gm.IsGamePaused());
  EXPECT_EQ(s.cm->CurrentGameSpeed(), 0.0f);
  const engine::Vec3 at = coin.Node().Position();
  const float magnet = s.cm->MagnetTimeLeft();
  s.cm->AddCoinToUser(7, {1, 1, 1, 1});
  s.engine.RunFrames(180);
  // Compared exactly, because a game speed of 0 must not move the coin even slightly over 180
  // frames.
  EXPECT_EQ(coin.Node().Position(), at);
  EXPECT_EQ(s.cm->MagnetTimeLeft(), magnet);
  EXPECT_EQ(s.Balance(), 7.0) << "the reward coin flew and credited while paused";
  s.gm.ResumeGame();
  s.engine.RunFrames(60);
  EXPECT_NE(coin.Node().Position(), at);
  EXPECT_LT(s.cm->MagnetTimeLeft(), magnet);
}

TEST(CoinManager, TheLevelsEndEitherRemovesOrCollectsEveryWorldCoin) {
  for (bool success : {false, true}) {
    SCOPED_TRACE(success ? "success" : "failure");
    WorldCoinsScene s;
    std::vector<engine::Ref<engine::SceneObject>> refs;
    // Places the coins at x = -3, -1, 1 and 3, each worth 3, which makes the 12 expected after a
    // success.
    for (int i = 0; i < 4; ++i) refs.emplace_back(&s.WorldCoin({-3.0f + 2.0f * static_cast<float>(i), 2.0f}, 3));
    s.engine.RunFrame();
    s.cm->RestoreToDefault(success);
    s.engine.RunFrame();
    int alive = 0;
    for (const auto& r : refs) alive += r ? 1 : 0;
    // A failure removes the coins by the next frame. A success leaves them alive at this point,
    // since they still have to travel to the collector.
    EXPECT_EQ(alive, success ? 4 : 0) << "right after the call";
    s.engine.RunFrames(600);
    for (const auto& r : refs) EXPECT_FALSE(r);
    EXPECT_FALSE(s.cm->IsCoinMovementControllerRunning());
    EXPECT_FALSE(s.cm->IsPlayerUsingMagnet());
    EXPECT_EQ(s.Balance(), success ? 12.0 : 0.0);
  }
}

TEST(CoinManager, WithoutAGameManagerCoinsMoveAtSpeedOneAndSayOnce) {
  test::GameplayEngine e;
  engine::Physics::Install(e.engine);
  CoinManager& cm = e.Make<CoinManager>("coinManager");
  e.engine.RunFrame();
  cm.PreProcess();
  cm.EnableMagnetAsPowerUp(0.5f);
  e.engine.RunFrames(120);
  EXPECT_EQ(cm.CurrentGameSpeed(), 1.0f);
  EXPECT_FALSE(cm.IsPlayerUsingMagnet()) << "the magnet counted down at speed 1";
  // The speed is needed on frame after frame here, yet the message is logged a single time.
  EXPECT_EQ(e.log.Count("CoinManager: no GameManager in the scene; the game speed is taken as 1"), 1);
}

}  // namespace
}  // namespace com::orvane::gameplay
