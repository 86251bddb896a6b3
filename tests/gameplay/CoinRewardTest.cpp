/*
 * Checks that money awarded as coins reaches the saved balance exactly, whichever coins are on
 * offer, and that a finished award reports back once. Two static functions are checked by table;
 * the other tests run a scene in which AwardCoin queues requests over several frames, using the
 * coin templates the picker offers at the given level. Coins put up floating labels with their
 * worth, and a remainder that no coin fits is credited at once. The tests therefore weigh three
 * results against each other: the sum of the labels, the balance in the store and the number of
 * callbacks.
 */
#include "gameplay/CoinReward.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "GameplayTestSupport.h"
#include "core/SavedDataEncoding.h"
#include "engine/camera/Camera.h"
#include "engine/input/Input.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/WorldSpaceUI.h"
#include "engine/ui/WorldText.h"
#include "gameplay/CoinAttribute.h"
#include "gameplay/CoinMovement.h"
#include "gameplay/GameManager.h"
#include "gameplay/OnDemandPrefab.h"
#include "gameplay_service/DeviceInfoManager.h"

namespace com::orvane::gameplay {
namespace {

// A coin is chosen only if it divides the amount without remainder, even when a larger one would
// fit. For 120, the 100, 50 and 25 coins all leave something over, so the answer is twelve 10s; 13
// falls through to thirteen 1s.
TEST(CoinReward, AnAmountIsSplitIntoTheLargestRewardCoinThatDividesIt) {
  struct Row {
    int amount, value, count;
  };
  const Row rows[] = {{2000000, 1000000, 2}, {500000, 500000, 1}, {750000, 250000, 3}, {300000, 100000, 3},
                      {75000, 25000, 3},     {30000, 10000, 3},   {7500, 2500, 3},     {3000, 1000, 3},
                      {1500, 500, 3},        {750, 250, 3},       {150, 50, 3},        {75, 25, 3},
                      {120, 10, 12},         {35, 5, 7},          {13, 1, 13}};
  std::printf("  amount  | coin value | coins\n");
  for (const Row& r : rows) {
    const CoinReward::CoinSplit split = CoinReward::SplitIntoCoins(r.amount);
    std::printf("  %7d | %10d | %5d\n", r.amount, split.value, split.count);
    EXPECT_EQ(split.value, r.value) << r.amount;
    EXPECT_EQ(split.count, r.count) << r.amount;
  }
  // Zero and negative amounts must give no coins; the coin value is left unchecked because it has
  // no meaning with a count of 0.
  EXPECT_EQ(CoinReward::SplitIntoCoins(0).count, 0);
  EXPECT_EQ(CoinReward::SplitIntoCoins(-50).count, 0);
}

TEST(CoinReward, PicksPerFrameGrowWithTheLevel) {
  // The rows follow one pick plus one for each started group of five levels: level 5 gives 1 + 1 =
  // 2 and level 6 gives 1 + 2 = 3. Growth ends at 21, reached at level 96, and negative levels
  // give 1 like level 0.
  const int rows[][2] = {{0, 1}, {1, 2}, {5, 2}, {6, 3}, {95, 20}, {96, 21}, {100, 21}, {1000, 21}, {-1, 1}, {-10, 1}};
  std::printf("  level | picks per frame\n");
  for (const auto& r : rows) {
    std::printf("  %5d | %d\n", r[0], CoinReward::PicksPerFrame(r[0]));
    EXPECT_EQ(CoinReward::PicksPerFrame(r[0]), r[1]) << "level " << r[0];
  }
}

// A reward component with its picker, coin templates worth 25 and 10 from level 0 and 100 from
// level 5, a reward coin template, a world-text label template, a game manager and a camera.
struct RewardScene : test::GameplayEngine {
  GameManager& gm = Make<GameManager>("gameManager");
  engine::SceneObject& labels = engine.CreateObject("labels");
  engine::Camera& camera = MakeCamera();
  engine::SceneObject& rewardCoin = MakeRewardCoin();
  engine::SceneObject& label = MakeLabel();
  engine::SceneObject* c25 = CoinTemplate("c25", 25, {1, 0.8f, 0, 1});
  engine::SceneObject* c10 = CoinTemplate("c10", 10, {0.6f, 0.9f, 1, 1});
  engine::SceneObject* c100 = CoinTemplate("c100", 100, {1, 0.4f, 0.2f, 1});
  CoinReward* reward = nullptr;
  OnDemandPrefab* picker = nullptr;
  int callbacks = 0;

  // The two flags remove one collaborator each, to reach the paths that work without a device
  // profile or without a picker.
  explicit RewardScene(bool withDevice = true, bool withPicker = true) {
    engine::Input::Install(engine).SetScreenSize(1080, 1920);
    if (withDevice) Make<service::DeviceInfoManager>("device");
    engine.BeginBatch();
    // The object's name is part of the log line that the test without a picker looks for, so the
    // two must change together.
    engine::SceneObject& o = engine.CreateObject("reward");
    if (withPicker) {
      picker = &o.AddComponent<OnDemandPrefab>();
      // The second value is the level from which a coin is offered: 25 and 10 are there from the
      // start, 100 from level 5.
      picker->items = {{c25, 0, 0.5f}, {c10, 0, 0.5f}, {c100, 5, 0.5f}};
    }
    reward = &o.AddComponent<CoinReward>();
    reward->coinPrefeb = &rewardCoin;
    reward->coinInfoParent = &labels.Node();
    reward->coinInfoPrefab = label.GetComponent<engine::UILabel>();
    reward->spawnRadius = 0.5f;
    engine.EndBatch();
    engine.RunFrame();
  }
  engine::Callback<> Done() {
    return engine::Callback<>::FromCallable([this] { ++callbacks; });
  }
  // The balance is read back from the store and decoded, so the tests see what was saved and not a
  // value held in memory.
  double Balance() {
    return core::SavedDataEncoding<double>::Decode(store.GetString("IN_GAME_CURRENCY_REFERENCE", "0")).Value();
  }
  // Runs frames, and sums the amount labels as they appear.
  int64_t RunAndSumLabels(int frames, std::set<std::string>* texts = nullptr) {
    int64_t sum = 0;
    std::set<const engine::SceneObject*> seen;
    for (int i = 0; i < frames; ++i) {
      engine.RunFrame();
      for (engine::SceneNode* child : labels.Node().Children()) {
        // A label stays up for many frames, so its amount is added only the first time its object
        // is seen.
        if (!seen.insert(&child->Object()).second) continue;
        const std::string& text = child->Object().GetComponent<engine::UILabel>()->text;
        if (texts) texts->insert(text);
        // Dropping the first character removes the plus sign, and the number parser stops at the
        // space, so "+25 $" adds 25.
        sum += std::stoll(text.substr(1));  // "+25 $"
      }
    }
    return sum;
  }

 private:
  engine::Camera& MakeCamera() {
    engine::SceneObject& o = engine.CreateObject("camera");
    o.SetTag("MainCamera");
    o.Node().SetPosition({0, 0, -10});
    engine::Camera& c = o.AddComponent<engine::Camera>();
    c.orthographic = true;
    // This is half the view's height: the view is 10 high and, on a 1080 x 1920 screen, 10 x
    // 1080/1920 = 5.625 wide. The bounds in the spread test are built on these numbers.
    c.orthographicSize = 5.0f;
    return c;
  }
  engine::SceneObject* CoinTemplate(const char* name, int value, engine::Color color) {
    engine.BeginBatch();
    engine::SceneObject& o = engine.CreateObject(name);
    CoinAttribute& a = o.AddComponent<CoinAttribute>();
    a.coinToBeAwarded = value;
    a.particleColor = color;
    o.MarkAsTemplate();
    engine.EndBatch();
    return &o;
  }
  engine::SceneObject& MakeRewardCoin() {
    engine.BeginBatch();
    engine::SceneObject& o = engine.CreateObject("RewardCoin");
    o.AddComponent<CoinMovement>();
    o.MarkAsTemplate();
    engine.EndBatch();
    return o;
  }
  engine::SceneObject& MakeLabel() {
    engine.BeginBatch();
    engine::SceneObject& o = engine.CreateObject("CoinLabel");
    o.AddComponent<engine::WorldSpaceUI>();
    o.AddComponent<engine::UIRect>();
    o.AddComponent<engine::UILabel>();
    o.AddComponent<engine::WorldText>();
    o.MarkAsTemplate();
    engine.EndBatch();
    return o;
  }
};

TEST(CoinReward, AnAwardAddsUpExactlyWithOneCallback) {
  // With 25s and 10s a remainder of 5 can be left: it is credited at once. With a 5 as well, every
  // award of a multiple of 5 is shown as coins to the last.
  for (bool withFive : {false, true}) {
    SCOPED_TRACE(withFive ? "25, 10 and 5" : "25 and 10");
    RewardScene s;
    if (withFive) {
      // The 100 coin is turned into a 5 and offered from level 0. Without it, 975 paid in 25s and
      // then two 10s leaves 5, which neither coin fits.
      s.c100->GetComponent<CoinAttribute>()->coinToBeAwarded = 5;
      s.picker->items[2].requiredLevel = 0;
    }
    s.reward->AwardCoin(3, 1000, s.Done());
    EXPECT_EQ(s.reward->PendingRequestCount(), 2) << "level 3: two picks in the first frame";
    std::set<std::string> texts;
    const int64_t labelled = s.RunAndSumLabels(60 * 20, &texts);
    std::printf("  %s: labels add up to %lld, %lld credited at once, balance %s, %d callback\n",
                withFive ? "25, 10 and 5" : "25 and 10", static_cast<long long>(labelled),
                static_cast<long long>(1000 - labelled), s.store.GetString("IN_GAME_CURRENCY_REFERENCE", "").c_str(),
                s.callbacks);
    EXPECT_EQ(s.callbacks, 1);
    EXPECT_FALSE(s.reward->IsAwarding());
    EXPECT_EQ(s.Balance(), 1000.0);
    // The log line must appear exactly when the labels fall short of the award, so a remainder is
    // never credited silently.
    EXPECT_EQ(s.log.Count("credited at once"), labelled == 1000 ? 0 : 1);
    if (withFive) {
      EXPECT_EQ(labelled, 1000);
    } else {
      EXPECT_EQ(texts.count("+100 $"), 0u) << "the 100 coin needs level 5";
    }
    EXPECT_FALSE(s.log.Contains("###Found Null Coin To Reward"));
  }
}

TEST(CoinReward, PicksPerFrameAreMadeAsTheLevelSays) {
  for (int level : {0, 6, 100}) {
    SCOPED_TRACE(level);
    RewardScene s;
    // With a single coin offered from level 0, each pick finds one at every level tested. The
    // award is far larger than the 21 x 10 = 210 that the busiest first frame can hand out, so the
    // amount never limits the picks.
    s.picker->items = {{s.c10, 0, 1.0f}};
    s.reward->AwardCoin(level, 1000000, s.Done());
    // The first frame's picks run at once; each queues one request.
    EXPECT_EQ(s.reward->PendingRequestCount(), CoinReward::PicksPerFrame(level));
  }
}

TEST(CoinReward, ARemainderBelowEveryCoinIsCreditedAtOnceWithOneLineAndOneCallback) {
  struct Case {
    const char* name;
    int level;
    int64_t amount;
    std::vector<int> values;  // coin templates' worth, all from level 0
  };
  // For 37, a 25 and a 10 leave 2, while three 10s leave 7; the order of picks decides which. With
  // 7, or with no coin at the level, nothing fits and the whole amount is credited without a
  // label.
  const Case cases[] = {
      {"37 in 25s and 10s", 3, 37, {25, 10}},
      {"7 below every coin", 3, 7, {25, 10}},
      {"no coin at this level", 2, 40, {}},
      {"coins worth nothing are skipped", 0, 33, {0, -5, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RewardScene s;
    s.picker->items.clear();
    for (int v : c.values) {
      engine::SceneObject* t = v == 25 ? s.c25 : v == 10 ? s.c10 : s.c100;
      if (v <= 0) {
        t = s.c100;
        t->GetComponent<CoinAttribute>()->coinToBeAwarded = v;
      }
      s.picker->items.push_back({t, 0, 0.5f});
    }
    s.picker->items.push_back({s.c100, 5, 0.5f});  // not at these levels
    s.reward->AwardCoin(c.level, c.amount, s.Done());
    const int64_t labelled = s.RunAndSumLabels(60 * 12);
    EXPECT_EQ(s.callbacks, 1);
    EXPECT_EQ(s.log.Count("credited at once"), labelled == c.amount ? 0 : 1);
    // The balance must match the award however it was divided between labelled coins and the
    // credited remainder.
    EXPECT_EQ(s.Balance(), static_cast<double>(c.amount)) << "labelled " << labelled;
    EXPECT_FALSE(s.log.Contains("###Found Null Coin To Reward"));
  }
}

TEST(CoinReward, LevelsBelowZeroCountAsZero) {
  RewardScene s;
  // Level -7 must act as level 0, which makes one pick in the first frame. The 50 may come out as
  // a 25 and two 10s with 5 credited, or as coins alone; the balance is the same.
  s.reward->AwardCoin(-7, 50, s.Done());
  EXPECT_EQ(s.reward->PendingRequestCount(), 1);
  s.RunAndSumLabels(60 * 6);
  EXPECT_EQ(s.callbacks, 1);
  EXPECT_EQ(s.Balance(), 50.0);
}

TEST(CoinReward, ANewAwardStopsTheRunningOne) {
  RewardScene s;
  int first = 0;
  // At level 0 there is one pick a frame, worth 25 at most, so three frames cannot get near 100000
  // and this award is still running when the next one starts.
  s.reward->AwardCoin(0, 100000, engine::Callback<>::FromCallable([&] { ++first; }));
  s.engine.RunFrames(3);
  s.reward->AwardCoin(0, 50, s.Done());
  s.RunAndSumLabels(60 * 10);
  // A replaced award never calls back, so a caller cannot count on one completion for each
  // AwardCoin call.
  EXPECT_EQ(first, 0);
  EXPECT_EQ(s.callbacks, 1);
  EXPECT_FALSE(s.reward->IsAwarding());
  // Coins of the first award may already have been paid, so the balance can exceed 50; the bound
  // only rules out that the rest of the 100000 was paid too.
  EXPECT_LT(s.Balance(), 1000.0) << "the first award's pending coins were dropped";
}

TEST(CoinReward, CoinsSpreadOverTheScaledViewAndWithoutADeviceProfileOverTheCameraView) {
  for (bool withDevice : {true, false}) {
    SCOPED_TRACE(withDevice ? "device profile" : "no device profile");
    RewardScene s(withDevice);
    s.reward->AwardCoin(100, 2500, s.Done());  // 100 coins of 25
    s.engine.RunFrames(150);
    // Every label rises from its coin's spot: within the area (the view is 10 high and 10 x 1080/1920
    // wide, times 0.9 x 0.4 each way) plus the scatter, and at most 1 above it.
    const float halfWidth = 10.0f * (1080.0f / 1920.0f) * 0.9f * 0.4f + 0.5f;
    // This comes to 3.6 + 0.5 = 4.1, so a label may be at most 5.1 up after its rise; the half
    // width is 2.025 + 0.5 = 2.525.
    const float halfHeight = 10.0f * 0.9f * 0.4f + 0.5f;
    float spreadY = 0.0f;
    // Without enough labels the loop below would check nothing and still pass.
    ASSERT_GT(s.labels.Node().ChildCount(), 20);
    for (engine::SceneNode* child : s.labels.Node().Children()) {
      const engine::Vec3 p = child->Position();
      EXPECT_LE(std::abs(p.x), halfWidth + 1e-4f);
      EXPECT_GE(p.y, -halfHeight - 1e-4f);
      EXPECT_LE(p.y, halfHeight + 1.0f + 1e-4f);
      spreadY = std::max(spreadY, std::abs(p.y));
    }
    EXPECT_GT(spreadY, halfHeight * 0.5f) << "spread over the area, not bunched";
    // Many coins are placed, yet the missing profile is to be logged once for the scene, not once
    // for each coin.
    EXPECT_EQ(s.log.Count("CoinReward: no DeviceInfoManager in the scene; coins spread over the main camera's view"),
              withDevice ? 0 : 1);
  }
}

TEST(CoinReward, WithoutAPickerTheAwardIsCreditedAtOnce) {
  RewardScene s(true, false);
  s.reward->AwardCoin(0, 80, s.Done());
  // No frame has run since AwardCoin, so both the credit and the callback must happen inside the
  // call itself.
  EXPECT_EQ(s.callbacks, 1);
  EXPECT_EQ(s.Balance(), 80.0);
  s.reward->AwardCoin(0, 20, s.Done());
  // Two awards have been made by now, but the missing picker is reported only for the first.
  EXPECT_EQ(s.log.Count("CoinReward: no OnDemandPrefab on reward to pick coins from"), 1);
  EXPECT_EQ(s.Balance(), 100.0);
}

}  // namespace
}  // namespace com::orvane::gameplay
