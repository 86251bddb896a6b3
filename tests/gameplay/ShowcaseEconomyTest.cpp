/*
 * Plays the economy showcase without a window and checks that the stored balance equals the sum of
 * every kind of earning. A run loads the scene, queues scripted taps on buttons and steps the
 * engine frame by frame. After each step it compares the coins in the scene with those it has seen
 * before, so the value of collected coins comes from the world and not from the game's own totals.
 * The test walks through the earnings one by one, pauses and resumes, then drains all moving
 * coins. Only then is the sum final, so frames should be stepped through the run's own helpers,
 * not directly on the engine.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "GameplayTestSupport.h"
#include "core/MathFunction.h"
#include "core/SavedDataEncoding.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedTouchSource.h"
#include "engine/physics/components/Physics.h"
#include "engine/scene/SceneFileSource.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UiSystem.h"
#include "gameplay/CoinAttribute.h"
#include "gameplay/CoinEarningController.h"
#include "gameplay/CoinManager.h"
#include "gameplay/CoinMovement.h"
#include "gameplay/GameManager.h"
#include "gameplay/PointEarningController.h"
#include "gameplay/showcase/EconomyShowcase.h"

namespace com::orvane::gameplay {
namespace {

// The economy showcase from the game's assets, played by scripted taps on its buttons. Every world
// coin is watched: one that disappears near the glove was collected, one at the end of its path
// was lost.
struct EconomyRun : test::GameplayEngine {
  // Members are initialised in the order they are declared, after the base that provides `engine`,
  // so `input` has to stand before `touches`, which is built from it.
  engine::UiSystem& ui = engine::UiSystem::Install(engine);
  engine::Physics& physics = engine::Physics::Install(engine);
  engine::Input& input = *engine.Service<engine::Input>();
  engine::ScriptedTouchSource& touches = input.UseSource<engine::ScriptedTouchSource>();
  engine::SceneFileSource files{BOXING_SOURCE_DIR "/assets"};

  // Value and height are kept here because neither can be read from a coin that is already gone.
  struct Watched {
    engine::Ref<engine::SceneObject> coin;
    int value = 0;
    float lastY = 0.0f;
  };
  // By handle (index and generation): an address can be reused by a later coin.
  std::map<std::pair<uint32_t, uint32_t>, Watched> watched;
  int collected = 0;
  int lost = 0;
  // Sum of the awards of the collected coins, added to the fixed earnings at the end of the test.
  int64_t collectedValue = 0;

  EconomyRun() {
    input.SetScreenSize(1080, 2400);
    engine.Scenes().AddSource(files);
    std::string error;
    // A fatal ASSERT does not compile in a constructor, so a failed load is reported here with its
    // reason.
    EXPECT_TRUE(engine.Scenes().LoadNow(engine, "ShowcaseEconomy", engine::SceneLoadMode::Replace, &error)) << error;
  }

  // Steps the engine once, records the living coins, then sorts out the ones that have vanished
  // since. A coin's fate is judged by its height in the last frame in which it was still found.
  void Frame() {
    engine.RunFrame();
    std::vector<CoinAttribute*> alive;
    engine.FindComponents(alive);
    for (CoinAttribute* a : alive) {
      const engine::HandleId id = a->Object().Handle();
      // An entry that exists is left untouched, so the award is read once, at first sight, while
      // the height is refreshed every frame.
      auto [it, fresh] = watched.try_emplace(std::pair{id.index, id.generation});
      if (fresh) it->second = {&a->Object(), a->coinToBeAwarded, 0.0f};
      it->second.lastY = a->Node().Position().y;
    }
    for (auto it = watched.begin(); it != watched.end();) {
      if (it->second.coin) {
        ++it;
        continue;
      }
      // The glove is at y = -3.4; a coin's path ends 8.5 below y = 3.5.
      if (it->second.lastY > -4.4f) {
        ++collected;
        collectedValue += it->second.value;
      } else {
        ++lost;
      }
      // Erasing invalidates the iterator, so the loop goes on from the one that erase returns.
      it = watched.erase(it);
    }
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // The touch is scheduled from the next frame on, and the two frames run here cover press and
  // release. They go through Frames so that a coin vanishing during a tap is still counted.
  void Tap(const std::string& name) {
    engine::SceneObject* o = engine.FindObject(name);
    ASSERT_NE(o, nullptr) << name;
    touches.Tap(engine.GetTime().FrameCount() + 1, o->GetComponent<engine::UIRect>()->ScreenRect().Center());
    Frames(2);
  }
  double Balance() {
    return core::SavedDataEncoding<double>::Decode(store.GetString("IN_GAME_CURRENCY_REFERENCE", "0")).Value();
  }
  std::string CoinText() const { return engine.FindObject("coinText")->GetComponent<engine::UILabel>()->text; }
  GameManager& Manager() const { return *GameManager::Instance; }
  CoinManager& Coins() const { return *CoinManager::Instance; }
};

TEST(ShowcaseEconomy, TheBalanceEndsExactlyWhereTheEarningsSay) {
  EconomyRun run;
  run.Frames(2);
  EXPECT_EQ(run.Balance(), 100.0) << "the starting gift";
  EXPECT_EQ(run.CoinText(), "100.00");

  // The animated addition counts the label up.
  run.Tap("addAnimated");
  std::vector<std::string> counter;
  for (int i = 0; i < 70; ++i) {
    run.Frame();
    // Only changes are stored, so the size tells how many different steps the label showed in a
    // row.
    if (counter.empty() || counter.back() != run.CoinText()) counter.push_back(run.CoinText());
  }
  EXPECT_GT(counter.size(), 10u) << "the counter rolls";
  // At least 100 + 100, since world coins caught meanwhile may have added more.
  EXPECT_GE(run.Balance(), 200.0);

  run.Tap("earn");
  run.Frames(300);
  run.Tap("magnet");
  run.Frames(300);

  // Five coin pop-ups fly from the glove to the counter, credited as each lands; the points pop up
  // as text.
  CoinEarningController& popUps = *CoinEarningController::Instance;
  const engine::SceneNode& anchor = run.engine.FindObject("CounterAnchor")->Node();
  run.Tap("popUps");
  const engine::Vec3 spawnedAt = popUps.CoinsInFlight().front().coinContainerTransformReference->Position();
  // One coin after the tap's two frames: the pop-ups start one after another. The loop below then
  // needs two or more in the air together.
  ASSERT_EQ(popUps.CoinsInFlight().size(), 1u);
  ASSERT_EQ(PointEarningController::Instance->PointsInFlight().size(), 1u);
  const engine::SceneNode& point = *PointEarningController::Instance->PointsInFlight().front().pointContainerTransformReference;
  EXPECT_EQ(point.Object().GetComponent<engine::UILabel>()->text, "50$");
  // Starts at the spawn distance, so it can only shrink if a coin really moves towards the
  // counter.
  float nearest = engine::Vec3::Distance(spawnedAt, anchor.Position());
  int mostInFlight = 0;
  for (int i = 0; i < 240; ++i) {
    run.Frame();
    mostInFlight = std::max(mostInFlight, static_cast<int>(popUps.CoinsInFlight().size()));
    for (const CoinInfo& c : popUps.CoinsInFlight()) {
      nearest = std::min(nearest, engine::Vec3::Distance(c.coinContainerTransformReference->Position(), anchor.Position()));
    }
  }
  EXPECT_GE(mostInFlight, 2);
  EXPECT_TRUE(popUps.CoinsInFlight().empty());
  // Positions are sampled once a frame and landed coins leave the list, so the exact moment of
  // contact may not be seen; half a unit allows for that.
  EXPECT_LT(nearest, 0.5f) << "the coins reached the counter";
  EXPECT_EQ(popUps.GetNumberOfCoinEarnedInThisLevel(), 75.0);
  EXPECT_EQ(PointEarningController::Instance->GetNumberOfPointEarnedInThisLevel(), 50.0);
  // A reward shower for level 10: three picks a frame, handed out with one callback.
  run.Tap("reward");
  run.Frames(600);
  EXPECT_EQ(run.engine.FindComponent<EconomyShowcase>()->RewardsHandedOut(), 1);

  // Paused: the world stands still and nothing falls.
  run.Tap("pause");
  run.Frames(60);
  ASSERT_TRUE(run.Manager().IsGamePaused());
  EXPECT_TRUE(run.Manager().transparentBackground->Object().ActiveSelf());
  std::vector<CoinAttribute*> frozen;
  run.engine.FindComponents(frozen);
  // Without a coin in the world the comparison below would have nothing to prove.
  ASSERT_FALSE(frozen.empty());
  const engine::Vec3 at = frozen.front()->Node().Position();
  // The position shows that existing coins stop; this count shows that no new ones are dropped.
  const int dropped = run.engine.FindComponent<EconomyShowcase>()->DroppedCount();
  run.Frames(120);
  EXPECT_EQ(frozen.front()->Node().Position(), at);
  EXPECT_EQ(run.engine.FindComponent<EconomyShowcase>()->DroppedCount(), dropped);
  run.Tap("pauseOverlay");
  run.Frames(60);
  EXPECT_FALSE(run.Manager().IsGamePaused());
  EXPECT_EQ(run.Manager().GetGameSpeed(), 1.0f);
  EXPECT_FALSE(run.Manager().transparentBackground->Object().ActiveSelf());

  run.Frames(600);
  // The level ends: no more drops, every coin still falling is pulled in, every reward coin lands.
  run.engine.FindComponent<EconomyShowcase>()->SetEnabled(false);
  run.Coins().RestoreToDefault(true);
  popUps.PostProcess();
  PointEarningController::Instance->PostProcess();
  run.Frames(600);
  EXPECT_EQ(run.Coins().WorldCoinCount(), 0);
  std::vector<CoinMovement*> flying;
  run.engine.FindComponents(flying);
  EXPECT_TRUE(flying.empty());

  // The fixed part is 1335; world coins worth 40 would make it 1375. The 50 points are left out
  // because they are not paid into the balance.
  const double earned = 100.0 + 100.0 + 60.0 + 75.0 + 1000.0 + static_cast<double>(run.collectedValue);
  std::printf("  gift 100 + animated 100 + earned 60 + pop-ups 75 + reward 1000 + %d world coins worth %lld (%d lost) = %.0f; balance %s\n",
              run.collected, static_cast<long long>(run.collectedValue), run.lost, earned,
              run.store.GetString("IN_GAME_CURRENCY_REFERENCE", "").c_str());
  // Guards the sum: with hardly any coin collected, it would say little about world coins.
  EXPECT_GT(run.collected, 10);
  // Whole amounts of this size are exact in a double, so no tolerance is needed, and a coin
  // credited twice or not at all shows up.
  EXPECT_EQ(run.Balance(), earned);
  EXPECT_EQ(run.CoinText(), core::MathFunction::GetCurrencyInFormat(earned));
  EXPECT_FALSE(run.log.Contains(engine::LogLevel::Error, ""));
  EXPECT_FALSE(run.log.Contains("###Found Null Coin To Reward"));
}

}  // namespace
}  // namespace com::orvane::gameplay
