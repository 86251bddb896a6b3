#pragma once
// Turns an earning at a world position into a coin pop-up from a pool: it grows while it slides out
// to a first point, then flies on, spinning, to the currency counter of the HUD (or to a fixed
// offset) and goes back to the pool. The currency is credited at once, or, when coins fly to the
// HUD, as each coin lands. Spawns are throttled: earnings that come while the throttle is closed
// are stacked and ride on the next coin. Coins move on real time, so slow motion leaves them be.
// The last controller created holds `Instance`.
//
// Nothing earned is lost: an amount still stacked when the run ends, or earned while no run is
// active, is credited directly; an empty pool keeps the amount stacked for the next coin; coins
// still in flight when a new run starts, or when the controller stops before they land, are
// credited at once and given back.

#include <vector>

#include "engine/curve/Curve.h"
#include "engine/math/Vec3.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/object/NodeRef.h"
#include "engine/routine/FrameRoutine.h"
#include "gameplay/CoinInfo.h"
#include "gameplay/MultipleCoinAddController.h"
#include "gameplay/PreLoadedPrefab.h"
#include "gameplay/TimeController.h"
#include "gameplay_service/GlobalMonetizationStateController.h"

namespace com::orvane::gameplay {

class CoinEarningController final : public engine::ComponentOf<CoinEarningController> {
 public:
  static inline engine::Ref<CoinEarningController> Instance;

  CoinEarningController();

  // Editor values.
  engine::Ref<PreLoadedPrefab> coinContainer;
  bool isMoveTowardsHUD = false;
  engine::NodeRef coinHUDTransformReference;
  engine::Curve curveForCoinScalingTowardsEndPoint;
  engine::Vec3 animationPosition;
  engine::Curve curveForCoinScalingTowardsAnimationPoint;
  float coinMovementSpeed = 10.0f;
  float coinRotationSpeed = 30.0f;
  engine::Ref<service::GlobalMonetizationStateController> globalMonetizationStateControllerReference;

  // Starts a run, or only updates the rate and the throttle period while one is active. The
  // throttle stays closed for 0.1 s after a spawn at progression 0 and 0.01 s at progression 1.
  void PreProcess(double t_CoinEarnStateForLevel, float t_UpgradeProgressionOfCoinEarn = 0.0f);
  // Ends the run: what is still stacked is credited; coins in flight finish their flight.
  void PostProcess();
  void AddCoinToUser(engine::Vec3 t_CoinSpawnPosition, engine::Vec3 t_InitialPositionDisplacement = {},
                     engine::Vec3 t_InitialDirection = {}, double t_Multiplier = 1.0,
                     bool t_ByPassCoinSpawningRule = false);
  // One coin at once, then one every `t_DelayBetweenCoins` real seconds, each ignoring the throttle.
  void AddMultipleCoinToUser(int t_NumberOfCoin, engine::Vec3 t_CoinSpawnPosition,
                             engine::Vec3 t_InitialPositionDisplacement = {}, engine::Vec3 t_InitialDirection = {},
                             double t_Multiplier = 1.0, float t_DelayBetweenCoins = 0.5f);
  double GetNumberOfCoinEarnedInThisLevel() const { return m_NumberOfCoinEarnedOnThisLevel; }

  // Read-only state for tools and tests.
  bool IsRunActive() const { return m_IsCoinEarnControllerRunning; }
  bool IsRoutineRunning() const;
  bool IsSpawnAllowed() const { return m_IsCoinEarnAllow; }
  float ThrottlePeriod() const { return m_BufferTimeForCoinEarn; }
  double StackedAmount() const { return m_NumberOfCoinStackedToUpdateInUI; }
  const std::vector<CoinInfo>& CoinsInFlight() const { return m_ListOfCoinInfo; }

  void OnCreate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::FrameRoutine CoinRoutine();
  engine::FrameRoutine BurstRoutine(MultipleCoinAddController burst, float delay);
  // Moves one coin a step; true when it landed.
  bool MoveCoin(CoinInfo& coin, float dt, float arrivalRadius, engine::Vec3 spin);
  // Gives the coin back; `credit` adds what it carries to the currency.
  void Land(const CoinInfo& coin, bool credit, bool animated);
  // The frame time without slow motion; the real delta when there is no time controller.
  float DeltaTime();
  double BoostFactor() const;
  void Credit(double amount, bool animated);
  // Credits and gives back every coin in flight and the stack, and ends the run and its routine.
  void SettleEverything();
  engine::Vec3 SecondLegTarget(const CoinInfo& coin) const;

  engine::Ref<TimeController> m_TimeManagerReference;
  bool m_IsCoinEarnControllerRunning = false;
  bool m_IsCoinEarnAllow = true;
  float m_BufferTimeForCoinEarn = 0.1f;
  float m_CurrentBufferTimeForCoinEarn = 0.0f;
  double m_NumberOfCoinEarnedOnThisLevel = 0.0;
  double m_NumberOfCoinStackedToUpdateInUI = 0.0;
  double m_CoinEarnStateForLevel = 0.0;
  std::vector<CoinInfo> m_ListOfCoinInfo;

  engine::RoutineId m_CoinRoutine{};
  bool m_ReportedNoTimeController = false;
  bool m_ReportedNoGameManager = false;
  bool m_ReportedEmptyPool = false;
};

}  // namespace com::orvane::gameplay
