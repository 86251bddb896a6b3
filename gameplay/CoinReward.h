#pragma once
// Pays out a large reward as a shower of reward coins over the screen. An award for a level picks,
// a few times per frame (more at higher levels), a coin template from the OnDemandPrefab on the same
// object among those the level allows, and queues its value as reward coins until the amount is
// used up; then it calls back. The coins spawn one per frame at most across the middle of the view,
// fly, show their amount and credit it (CoinMovement). The first instance survives scene loads;
// later copies destroy their own object.
//
// An award ends even when what remains is smaller than every coin the level allows (or no coin is
// allowed at all): the rest is credited to the in-game currency at once, so the whole amount always
// arrives and the callback always comes, once.

#include <cstdint>
#include <vector>

#include "engine/callback/Callback.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/object/NodeRef.h"
#include "engine/routine/FrameRoutine.h"
#include "engine/ui/UILabel.h"
#include "gameplay/CoinManager.h"
#include "gameplay/OnDemandPrefab.h"
#include "gameplay/RingQueue.h"

namespace com::orvane::gameplay {

class CoinReward final : public engine::ComponentOf<CoinReward> {
 public:
  using CoinData = CoinManager::CoinData;
  using CoinSplit = CoinManager::CoinSplit;

  static constexpr int kMaxExtraPicksPerFrame = 20;
  static constexpr float kSpawnerLinger = 2.0f;
  static constexpr float kAreaScale = 0.9f;
  static constexpr float kAreaShare = 0.4f;

  static inline engine::Ref<CoinReward> Instance;

  // Editor values.
  engine::NodeRef coinInfoParent;
  engine::Ref<engine::UILabel> coinInfoPrefab;
  engine::Ref<engine::SceneObject> coinPrefeb;
  float spawnRadius = 0.5f;

  // The largest of 1000000, 500000, 250000, 100000, 25000, 10000, 2500, 1000, 500, 250, 50, 25, 10
  // and 5 that divides n, else coins of 1. Nothing for 0 or less.
  static CoinSplit SplitIntoCoins(int t_NumberOfCoin);
  // Picks per frame of an award: min(ceil(level / 5), 20) + 1; levels below 0 count as 0.
  static int PicksPerFrame(int t_CurrentLevel);

  // Starts an award; one still running stops, and its pending coins are dropped.
  void AwardCoin(int t_CurrentLevel, int64_t t_CoinAmount, engine::Callback<> t_OnRewardGivenComplete = {});
  // The form buttons bind to: the amount at level 0.
  void AwardCoinAtLevelZero(int t_CoinAmount) { AwardCoin(0, t_CoinAmount); }
  // Queues reward coins worth n of one colour. Nothing for 0 or less.
  void AddCoinToUser(int t_NumberOfCoin, engine::Color t_CoinColor);

  bool IsAwarding() const { return m_IsAlreadyAwardingCoin; }
  int PendingRequestCount() const { return static_cast<int>(m_CoinData.Count()); }

  void OnCreate() override;

 private:
  engine::FrameRoutine AwardRoutine(int level);
  engine::FrameRoutine Spawner();
  void SpawnOne(CoinData& request, engine::Vec2 area);
  // Half the width and height of the spawn area.
  engine::Vec2 SpawnArea();
  // Ends the award with what is left credited at once.
  void Finish(int64_t remaining, const char* why);

  engine::Ref<OnDemandPrefab> m_CoinListReference;
  RingQueue<CoinData> m_CoinData;
  engine::Callback<> m_OnRewardGivenComplete;
  bool m_IsAlreadyAwardingCoin = false;
  int64_t m_AwardedCoinAmount = 0;

  engine::RoutineId m_AwardRoutine{};
  engine::RoutineId m_SpawnerRoutine{};
  std::vector<engine::SceneObject*> m_Filtered;
  bool m_ReportedNoPicker = false;
  bool m_ReportedNoDevice = false;
  bool m_ReportedNoCoinTemplate = false;
};

}  // namespace com::orvane::gameplay
