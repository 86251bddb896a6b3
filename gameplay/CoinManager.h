#pragma once
// The coins of a level. World coins (CoinAttribute) register here and drift along one direction,
// ramping up to full speed, and vanish at the end of their path unless the magnet pulls them to the
// collector; all their motion follows the game speed of the GameManager. Every earned amount is
// split into a few reward coins (CoinMovement) that appear one per frame at most, fly to a spot near
// the collector, show their amount and credit it. The last manager created holds `Instance`.

#include <string>
#include <vector>

#include "core/UnitVector2D.h"
#include "engine/animation/Animator.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/effects/Trail.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/object/NodeRef.h"
#include "engine/routine/FrameRoutine.h"
#include "engine/ui/UILabel.h"
#include "gameplay/RingQueue.h"

namespace com::orvane::gameplay {

class CoinManager final : public engine::ComponentOf<CoinManager> {
 public:
  // One world coin in motion.
  struct OreData {
    engine::Vec2 destination;
    engine::NodeRef transformReference;
    engine::Ref<engine::Trail> trailRendererReference;
    bool hasReachedMaxSpeed = false;
    double timeToReachedMaxVelocity = 0.0;
    float speedMeter = 0.0f;
    bool hasMagnetizedByPlayer = false;
  };
  // One earn request.
  struct CoinData {
    int numberOfCoinToBeSpawned = 0;
    int coinValue = 0;
    engine::Color coinColor = engine::Color::White();
    float coinSpawnDelay = 0.0f;
    double timeForNextCoinSpawn = 0.0;
  };
  // How an earned amount is paid out: `count` reward coins of `value` each.
  struct CoinSplit {
    int value = 0;
    int count = 0;
  };

  static constexpr float kLostDistance = 0.1f;
  static constexpr float kMagnetStep = 0.1f;
  static constexpr float kMagnetLinger = 0.25f;

  static inline engine::Ref<CoinManager> Instance;

  // Editor values.
  engine::NodeRef spawnCoinParent;
  float coinFallingSpeed = 1.0f;
  float coinAcceleration = 1.0f;
  float coinSpeedBoostOnMagnetized = 3.0f;
  core::UnitVector2D coinFallingDirection{0.0f, -1.0f};
  float distanceToBeTravel = 10.0f;
  engine::NodeRef coinTargetedPosition;
  engine::Ref<engine::SceneObject> coinPrefeb;
  std::vector<engine::Color> coinDefaultColor;
  engine::NodeRef coinInfoParent;
  engine::Ref<engine::UILabel> coinInfoPrefab;
  engine::Ref<engine::ParticleEffect> magnetEffectParticleSystem;
  engine::Ref<engine::Animator> magnetEffectAnimator;
  float distanceFromPlane = 0.5f;

  // The split of an earned amount: the largest of 25, 10, 7, 6, 5, 4 and 3 that divides it, else
  // coins of 1. Nothing for 0 or less.
  static CoinSplit SplitIntoCoins(int t_NumberOfCoin);

  void PreProcess();
  void StartCoinMovementController();
  void StopCoinMovementController() { m_IsCoinMovementControllerRunning = false; }
  void RestoreToDefault(bool t_IsSuccessfullyEnded);

  void EnableMagnetAsPowerUp(float t_Duration);
  void DisableMagnetAsPowerUp() { m_MagnetPowerUpDuration = 0.0f; }
  bool IsPlayerUsingMagnet() const { return m_IsPlayerUsingMagnet; }
  void EnablePlayerMagnetPulling() { m_IsPlayerUsingMagnet = true; }
  void DisablePlayerMagnetPulling() { m_IsPlayerUsingMagnet = false; }

  void AddOre(engine::SceneNode& t_CoinRefeerence, engine::Ref<engine::Trail> t_TrailRendererReference);

  // Earn requests. An amount of 0 or less does nothing.
  void AddCoinToUser(int t_NumberOfCoin);
  void AddCoinToUser(int t_NumberOfCoin, engine::Color t_CoinColor);
  void AddCoinToUser(int t_NumberOfCoin, engine::Color t_CoinColor, engine::SceneNode* t_CoinSpawnPoint);

  // Read-only state for tools and tests.
  int WorldCoinCount() const { return static_cast<int>(m_ActiveCoinInMap.Count()); }
  int PendingRequestCount() const { return static_cast<int>(m_CoinData.Count()); }
  float MagnetTimeLeft() const { return m_MagnetPowerUpDuration; }
  bool IsCoinMovementControllerRunning() const { return m_IsCoinMovementControllerRunning; }
  float CurrentGameSpeed() const { return m_CurrentGameSpeed; }

  void OnCreate() override;
  void OnFirstFrame() override;

 private:
  engine::FrameRoutine WorldCoinMotion();
  void MoveWorldCoins();
  engine::FrameRoutine Spawner();
  void SpawnOne(CoinData& request);
  engine::FrameRoutine MagnetPowerUp(float duration);
  engine::FrameRoutine EndOfLevel(bool success);
  // The colour of AddCoinToUser without one: drawn from the inner colours of coinDefaultColor.
  engine::Color DrawDefaultColor() const;
  void OnGameSpeedChanged();
  float GameSpeed();
  double Now() const;

  bool m_IsPlayerUsingMagnet = false;
  float m_TimeToReachMaxVelocity = 0.0f;
  engine::NodeRef m_CoinSpawnPoint;
  RingQueue<OreData> m_ActiveCoinInMap;
  RingQueue<CoinData> m_CoinData;
  float m_CurrentGameSpeed = 1.0f;
  bool m_IsCoinMovementControllerRunning = false;
  bool m_IsGameEnd = false;
  float m_MagnetPowerUpDuration = 0.0f;
  int m_NumberOfCoinToBeAdd = 0;
  bool m_IsSuccessfullyEnded = false;

  engine::RoutineId m_SpawnerRoutine{};
  bool m_ReportedNoGameManager = false;
  bool m_ReportedNoCoinTemplate = false;
};

}  // namespace com::orvane::gameplay
