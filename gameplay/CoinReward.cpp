/*
 * Turns one large award into many small reward coins. AwardRoutine spends the amount by picking
 * coin templates and hands each pick to AddCoinToUser, which splits it and queues a request in
 * m_CoinData. Spawner works through that queue on its own routine, and SpawnOne launches a coin
 * that credits itself later. The award therefore ends, and its callback runs, once the amount is
 * queued or credited, while coins may still be waiting or flying. Finish is the common exit of
 * AwardRoutine and credits whatever could not be shown as coins.
 */
#include "gameplay/CoinReward.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/app/Application.h"
#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/object/SingleInstance.h"
#include "engine/reflect/TypeRegistry.h"
#include "gameplay/CoinAttribute.h"
#include "gameplay/CoinMovement.h"
#include "gameplay/GameManager.h"
#include "gameplay_service/DeviceInfoManager.h"

namespace com::orvane::gameplay {

namespace {

const engine::RegisterComponent<CoinReward> kCoinRewardType{"CoinReward", [](auto& t) {
  t.Field("coinInfoParent", &CoinReward::coinInfoParent, "Where the reward coins' \"+N $\" labels are placed");
  t.Field("coinInfoPrefab", &CoinReward::coinInfoPrefab, "The label template shown with each reward coin's amount");
  t.Field("coinPrefeb", &CoinReward::coinPrefeb,
      "The reward coin template (needs a CoinMovement); without one, awards are credited at once");
  t.Field("spawnRadius", &CoinReward::spawnRadius,
      "How far from the spawn area's middle reward coins may appear, per axis (world units)");
  t.Method("AwardCoinAtLevelZero", &CoinReward::AwardCoinAtLevelZero);
}};

// Between c and c - scatter or c + scatter, the side drawn first.
float Scatter(engine::Random& random, float c, float scatter) {
  const float side = random.Value();
  return side <= 0.5f ? random.Range(c, c - scatter) : random.Range(c, c + scatter);
}

// A null object or one without a CoinAttribute is worth 0, which keeps it out of the filtered
// templates.
int ValueOf(const engine::SceneObject* coin) {
  const CoinAttribute* a = coin ? coin->GetComponent<CoinAttribute>() : nullptr;
  return a ? a->coinToBeAwarded : 0;
}

}  // namespace

CoinReward::CoinSplit CoinReward::SplitIntoCoins(int n) {
  if (n <= 0) return {};
  // The list must stay in descending order, since the first divisor found wins: 75 gives three
  // coins of 25, 30 gives three of 10, and 7 falls through to seven of 1.
  for (int value : {1000000, 500000, 250000, 100000, 25000, 10000, 2500, 1000, 500, 250, 50, 25, 10, 5}) {
    if (n % value == 0) return {value, n / value};
  }
  return {1, n};
}

int CoinReward::PicksPerFrame(int level) {
  level = std::max(level, 0);
  // Adding 4 before the integer division rounds up: level 0 gives 1 pick, level 1 gives 2, level 6
  // gives 3, and from level 96 on it stays at 21.
  return std::min((level + 4) / 5, kMaxExtraPicksPerFrame) + 1;
}

void CoinReward::OnCreate() {
  // A later copy stops here, before it looks up its picker.
  if (!engine::single_instance::FirstWinsAndSurvives(Instance, *this)) return;
  m_CoinListReference = Object().GetComponent<OnDemandPrefab>();
}

void CoinReward::AwardCoin(int t_CurrentLevel, int64_t t_CoinAmount, engine::Callback<> t_OnRewardGivenComplete) {
  // Two award routines side by side would both spend the one amount: the new award replaces the old.
  StopRoutine(m_AwardRoutine);
  // The routine takes its amount from this field, so it is set before the routine starts.
  m_AwardedCoinAmount = t_CoinAmount;
  m_OnRewardGivenComplete = std::move(t_OnRewardGivenComplete);
  m_CoinData.Clear();
  m_IsAlreadyAwardingCoin = true;
  m_AwardRoutine = StartRoutine(AwardRoutine(std::max(t_CurrentLevel, 0)));
}

// Credits a positive remainder directly, then calls back. The awarding flag is cleared first, so
// the callback sees no award running. AwardRoutine must leave right after calling this.
void CoinReward::Finish(int64_t remaining, const char* why) {
  m_IsAlreadyAwardingCoin = false;
  if (remaining > 0) {
    if (GameManager* manager = GameManager::Instance.Get()) {
      engine::Log::Info("CoinReward: " + std::to_string(remaining) + " of the award " + why + "; credited at once");
      (void)manager->UpdateInGameCurrency(static_cast<double>(remaining));
    } else {
      engine::Log::Error("CoinReward: " + std::to_string(remaining) + " of the award " + why +
                         " and there is no GameManager to credit it");
    }
  }
  // Taken out first: the callback may start the next award.
  engine::Callback<> done = std::move(m_OnRewardGivenComplete);
  m_OnRewardGivenComplete = {};
  if (done) done();
}

engine::FrameRoutine CoinReward::AwardRoutine(int level) {
  int64_t remaining = m_AwardedCoinAmount;
  OnDemandPrefab* picker = m_CoinListReference.Get();
  if (!picker) {
    if (!m_ReportedNoPicker) {
      engine::Log::Error("CoinReward: no OnDemandPrefab on " + Object().Name() + " to pick coins from");
      m_ReportedNoPicker = true;
    }
    Finish(remaining, "has no coin to be shown with");
    co_return;
  }
  // The templates this level allows, by both tests, worth something.
  m_Filtered.clear();
  for (const Item& item : picker->items) {
    engine::SceneObject* coin = item.obstaclePrefab.Get();
    // Templates worth 0 are refused because picking them would never lower the remainder, and the
    // loop below would not end.
    if (coin && ValueOf(coin) > 0 && item.requiredLevel <= level && picker->PassesLevelTest(item, level))
      m_Filtered.push_back(coin);
  }
  const int perFrame = PicksPerFrame(level);
  // An amount of 0 or less skips the loop and goes straight to the callback.
  while (remaining > 0) {
    if (m_Filtered.empty()) {
      Finish(remaining, "is below every coin the level allows");
      co_return;
    }
    int picked = 0;
    for (int k = 0; k < perFrame; ++k) {
      picker = m_CoinListReference.Get();
      engine::SceneObject* coin = picker ? picker->GetObject(&m_Filtered, level) : nullptr;
      if (!coin) {
        engine::Log::Warning("###Found Null Coin To Reward");
        continue;
      }
      ++picked;
      const CoinAttribute* a = coin->GetComponent<CoinAttribute>();
      // The list is trimmed only after the frame's picks, so a pick can exceed what is left. With
      // 30 to pay, coins of 25 and 10 and two picks, drawing 25 first leaves 5; the second pick is
      // refused, both templates are then dropped, and the 5 is credited by Finish.
      if (a && remaining >= a->coinToBeAwarded) {
        AddCoinToUser(a->coinToBeAwarded, a->particleColor);
        remaining -= a->coinToBeAwarded;
      }
    }
    std::erase_if(m_Filtered, [remaining](const engine::SceneObject* coin) { return ValueOf(coin) > remaining; });
    if (remaining <= 0) break;
    // Weights that hold no draw never pick anything: end instead of logging every frame for ever.
    if (picked == 0) {
      Finish(remaining, "could not be picked as coins");
      co_return;
    }
    if (m_Filtered.empty()) {
      Finish(remaining, "is below every coin the level allows");
      co_return;
    }
    co_await engine::EndOfFrame{};
  }
  Finish(0, "");
}

void CoinReward::AddCoinToUser(int t_NumberOfCoin, engine::Color t_CoinColor) {
  const CoinSplit split = SplitIntoCoins(t_NumberOfCoin);
  if (split.count <= 0) return;
  CoinData request;
  request.numberOfCoinToBeSpawned = split.count;
  request.coinValue = split.value;
  request.coinColor = t_CoinColor;
  // Spaced by the amount, not by the number of coins: 100 becomes two coins of 50, 0.01 s apart.
  // The early return above keeps the divisor positive.
  request.coinSpawnDelay = 1.0f / static_cast<float>(t_NumberOfCoin);
  request.timeForNextCoinSpawn = GetEngine().GetTime().GameTime();
  // An empty queue counts as idle even if the routine still runs, because a spawner in its final
  // wait does not look at the queue again.
  const bool idle = m_CoinData.Empty() || !GetEngine().Routines().IsRunning(m_SpawnerRoutine);
  m_CoinData.Push(request);
  if (idle) m_SpawnerRoutine = StartRoutine(Spawner());
}

engine::Vec2 CoinReward::SpawnArea() {
  if (service::DeviceInfoManager* device = service::DeviceInfoManager::Instance.Get()) {
    const engine::Vec3 size = device->GetScaledValueForSprite(kAreaScale);
    return engine::Vec2{size.x, size.y} * kAreaShare;
  }
  if (!m_ReportedNoDevice) {
    engine::Log::Warning("CoinReward: no DeviceInfoManager in the scene; coins spread over the main camera's view");
    m_ReportedNoDevice = true;
  }
  const engine::Camera* camera = engine::Camera::Main(GetEngine());
  if (!camera) return {};
  // The view's full size at the plane z = 0.
  const float depth = std::abs(camera->Node().Position().z);
  const engine::Vec3 low = camera->ViewportToWorldPoint({0.0f, 0.0f, depth});
  const engine::Vec3 high = camera->ViewportToWorldPoint({1.0f, 1.0f, depth});
  // Applies the same two factors as the device path: a view 10 units wide gives 3.6, so coins are
  // aimed between -3.6 and 3.6 before scattering.
  return engine::Vec2{std::abs(high.x - low.x), std::abs(high.y - low.y)} * (kAreaScale * kAreaShare);
}

engine::FrameRoutine CoinReward::Spawner() {
  const engine::Vec2 area = SpawnArea();
  while (true) {
    co_await engine::EndOfFrame{};
    if (m_CoinData.Empty()) {
      co_await engine::WaitSeconds{kSpawnerLinger};
      co_return;
    }
    // One request is looked at per frame. An unfinished one goes to the back of the queue, so
    // several requests take turns instead of the first holding up the rest.
    CoinData request = m_CoinData.Pop();
    if (request.numberOfCoinToBeSpawned <= 0) continue;
    const double now = GetEngine().GetTime().GameTime();
    // The test is strict, so a request waits until game time has moved past the moment it was
    // queued.
    if (request.timeForNextCoinSpawn < now) {
      SpawnOne(request, area);
      if (--request.numberOfCoinToBeSpawned <= 0) continue;
      request.timeForNextCoinSpawn = now + request.coinSpawnDelay;
    }
    m_CoinData.Push(request);
  }
}

void CoinReward::SpawnOne(CoinData& request, engine::Vec2 area) {
  const engine::SceneObject* prefab = coinPrefeb.Get();
  if (!prefab || !prefab->GetComponent<CoinMovement>()) {
    if (!m_ReportedNoCoinTemplate) {
      engine::Log::Error("CoinReward: coinPrefeb has no CoinMovement; rewards are credited without coins");
      m_ReportedNoCoinTemplate = true;
    }
    // Pays this one coin's value; Spawner counts it as spawned either way, so the request still
    // adds up to its full amount.
    if (GameManager* manager = GameManager::Instance.Get()) (void)manager->UpdateInGameCurrency(request.coinValue);
    return;
  }
  engine::Random& random = engine::CurrentRandom();
  const engine::Vec2 p{random.Range(-area.x, area.x), random.Range(-area.y, area.y)};
  engine::SceneObject& coin = GetEngine().Clone(*prefab, engine::Vec3{}, engine::Quat{}, &Node());
  // Scattering comes on top of the area: a point at 3.6 with a radius of 0.5 can end up as far out
  // as 4.1. The coin is created at the origin, and this is the spot it flies to.
  const float x = Scatter(random, p.x, spawnRadius);
  const float y = Scatter(random, p.y, spawnRadius);
  if (CoinMovement* movement = coin.GetComponent<CoinMovement>()) {
    movement->StartCoinMovement(coinInfoParent.Get(), coinInfoPrefab.Get(), &Node(), {x, y}, request.coinColor,
                                request.coinValue, false);
  }
}

}  // namespace com::orvane::gameplay
