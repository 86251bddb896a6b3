#pragma once
// The economy showcase: world coins fall from the top of the screen on a timer (following the game
// speed, so none fall while paused) and a collector at the bottom catches them. A finger held on
// the play area steers the collector; without one it sweeps from side to side by itself. Buttons
// bind to the game manager and the coin manager directly, and to this component for a reward
// shower at a level and for a burst of earning pop-ups from the collector (coins that fly to the
// counter and are credited as they land, and a text pop-up of the points); a status label shows
// their state.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/object/NodeRef.h"
#include "engine/ui/UILabel.h"
#include "gameplay/CoinEarningController.h"
#include "gameplay/CoinManager.h"
#include "gameplay/CoinReward.h"
#include "gameplay/PointEarningController.h"

namespace com::orvane::gameplay {

class EconomyShowcase final : public engine::ComponentOf<EconomyShowcase> {
 public:
  // Editor values.
  engine::Ref<CoinManager> coinManager;
  engine::Ref<CoinReward> coinReward;
  engine::Ref<CoinEarningController> coinEarning;
  engine::Ref<PointEarningController> pointEarning;
  double popUpCoinValue = 15.0;   // currency per coin pop-up
  double popUpPointValue = 10.0;  // points per coin of a burst
  int rewardLevel = 10;  // the player's level that rewards are showered for
  std::vector<engine::Ref<engine::SceneObject>> worldCoinTemplates;  // dropped in turn
  engine::NodeRef collector;
  engine::Ref<engine::UILabel> statusText;
  float spawnInterval = 0.8f;   // seconds of game time at speed 1
  float spawnHalfWidth = 1.8f;  // world coins appear within this of x = 0
  float spawnHeight = 4.5f;
  float sweepHalfWidth = 1.8f;
  float sweepPeriod = 6.0f;     // seconds for one sweep there and back
  float steerSpeed = 8.0f;      // units per second toward the finger
  int maxWorldCoins = 12;

  // A reward shower of `amount` at rewardLevel; the status says when it is handed out.
  void Reward(int amount);
  int RewardsHandedOut() const { return m_RewardsHandedOut; }
  // `count` coin pop-ups, one every 0.15 s, and one text pop-up of their points.
  void PopUps(int count);

  // World coins dropped so far, and the sum of their values.
  int DroppedCount() const { return m_Dropped; }
  int64_t DroppedValue() const { return m_DroppedValue; }

  void OnFirstFrame() override;
  void OnUpdate() override;

 private:
  void DropCoin();
  void MoveCollector(float dt, float speed);
  void RefreshStatus();

  float m_SpawnTimer = 0.0f;
  float m_SweepPhase = 0.0f;
  int m_NextTemplate = 0;
  int m_Dropped = 0;
  int64_t m_DroppedValue = 0;
  int m_RewardsHandedOut = 0;
  bool m_ReportedNoGameManager = false;
};

}  // namespace com::orvane::gameplay
