/*
 * Carries earnings from a world position to the currency balance, with pooled coin pop-ups as the
 * visible part. PreProcess opens a run and starts the routine; AddCoinToUser puts the amount on a
 * stack and, if a coin may spawn, moves the whole stack onto a new CoinInfo; the routine then
 * steps the coins through their two legs until Land gives them back. With isMoveTowardsHUD the
 * stack and the flying coins hold money that is not credited yet; otherwise they are display,
 * because AddCoinToUser has already paid.
 */
#include "gameplay/CoinEarningController.h"

#include <cmath>
#include <string>

#include "core/MathFunction.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/math/Quat.h"
#include "engine/object/SingleInstance.h"
#include "engine/reflect/TypeRegistry.h"
#include "gameplay/EarningFlight.h"
#include "gameplay/GameManager.h"

namespace com::orvane::gameplay {

namespace {

const engine::RegisterComponent<CoinEarningController> kCoinEarningControllerType{
    "CoinEarningController", [](auto& t) {
      t.Field("coinContainer", &CoinEarningController::coinContainer,
          "The pool the coin pop-ups are taken from and given back to");
      t.Field("isMoveTowardsHUD", &CoinEarningController::isMoveTowardsHUD,
              "coins fly to the HUD and credit on arrival; otherwise they fly to an offset and credit at once");
      t.Field("coinHUDTransformReference", &CoinEarningController::coinHUDTransformReference,
          "The HUD's currency counter the coins fly to (with isMoveTowardsHUD)");
      t.Field("curveForCoinScalingTowardsEndPoint", &CoinEarningController::curveForCoinScalingTowardsEndPoint,
          "Scale over the flight from the first point to the end (time 0 to 1)");
      t.Field("animationPosition", &CoinEarningController::animationPosition,
              "offset of the second leg's end from the first leg's end; (0, 0, 0) skips the first leg");
      t.Field("curveForCoinScalingTowardsAnimationPoint",
              &CoinEarningController::curveForCoinScalingTowardsAnimationPoint,
              "Scale over the slide out to the first point (time 0 to 1)");
      t.Field("coinMovementSpeed", &CoinEarningController::coinMovementSpeed,
              "first-leg speed in units per second (0 to 100); the second leg moves at twice this");
      t.Field("coinRotationSpeed", &CoinEarningController::coinRotationSpeed, "spin per cycle in degrees (0 to 90)");
      t.Field("globalMonetizationStateControllerReference",
              &CoinEarningController::globalMonetizationStateControllerReference,
              "Its coin-earn boost doubles every earning while on");
    }};

namespace flight = earning_flight;

}  // namespace

CoinEarningController::CoinEarningController()
    : curveForCoinScalingTowardsEndPoint(engine::Curve::Constant(0.0f, 1.0f, 1.0f)),
      curveForCoinScalingTowardsAnimationPoint(engine::Curve::Constant(0.0f, 1.0f, 1.0f)) {}

void CoinEarningController::OnCreate() {
  engine::single_instance::LastWins(Instance, *this);
  // Room for a busy run's coins, so spawning rarely and moving never allocates.
  m_ListOfCoinInfo.reserve(32);
}

bool CoinEarningController::IsRoutineRunning() const { return GetEngine().Routines().IsRunning(m_CoinRoutine); }

// Run ------------------------------------------------------------------------------------------

void CoinEarningController::PreProcess(double t_CoinEarnStateForLevel, float t_UpgradeProgressionOfCoinEarn) {
  m_CoinEarnStateForLevel = t_CoinEarnStateForLevel;
  // Progression 0.5 gives 0.055 s. The input is not clamped, so callers should keep it between 0
  // and 1. A throttle already closed keeps its old count; the new period applies from the next
  // spawn.
  m_BufferTimeForCoinEarn = 0.1f - 0.09f * t_UpgradeProgressionOfCoinEarn;
  m_TimeManagerReference = TimeController::Instance.Get();
  if (m_IsCoinEarnControllerRunning) return;
  // Coins of the last run still flying would be orphaned by the fresh list: they land now.
  if (!m_ListOfCoinInfo.empty()) SettleEverything();
  // The previous routine can still be waiting out its cycle with an empty list. Left alive, it
  // would see the new run's flag and step the same coins a second time in each cycle.
  StopRoutine(m_CoinRoutine);
  // Reset after the settling above, which adds late coins to the total, so they do not count
  // towards the new run.
  m_NumberOfCoinEarnedOnThisLevel = 0.0;
  m_NumberOfCoinStackedToUpdateInUI = 0.0;
  m_IsCoinEarnControllerRunning = true;
  m_IsCoinEarnAllow = true;
  m_CurrentBufferTimeForCoinEarn = 0.0f;
  m_ListOfCoinInfo.clear();
  m_CoinRoutine = StartRoutine(CoinRoutine());
}

void CoinEarningController::PostProcess() {
  if (!m_IsCoinEarnControllerRunning) return;
  // Coins in flight are not stranded by this: CoinRoutine keeps looping while the list has
  // entries. From here on AddCoinToUser credits directly and spawns nothing.
  m_IsCoinEarnControllerRunning = false;
  // Earnings that no coin carried yet; in the other mode they were credited as they came.
  if (isMoveTowardsHUD && m_NumberOfCoinStackedToUpdateInUI != 0.0) {
    m_NumberOfCoinEarnedOnThisLevel += m_NumberOfCoinStackedToUpdateInUI;
    Credit(m_NumberOfCoinStackedToUpdateInUI, true);
  }
  m_NumberOfCoinStackedToUpdateInUI = 0.0;
}

// Disabling the component alone settles nothing while its object is still active in the hierarchy.
void CoinEarningController::OnDisable() {
  // Deactivating the object ends the coin routine: its coins would never land.
  if (!Object().ActiveInHierarchy()) SettleEverything();
}

// May follow an OnDisable that has already settled; the list and the stack are then empty, so
// nothing is credited twice.
void CoinEarningController::OnDestroy() { SettleEverything(); }

void CoinEarningController::SettleEverything() {
  // Direct credits: the game manager may be going away with the scene, and its count with it.
  for (const CoinInfo& coin : m_ListOfCoinInfo) Land(coin, isMoveTowardsHUD, false);
  m_ListOfCoinInfo.clear();
  // Without isMoveTowardsHUD the stack was paid when it was earned, so it is simply dropped.
  if (isMoveTowardsHUD && m_NumberOfCoinStackedToUpdateInUI != 0.0) {
    m_NumberOfCoinEarnedOnThisLevel += m_NumberOfCoinStackedToUpdateInUI;
    Credit(m_NumberOfCoinStackedToUpdateInUI, false);
  }
  m_NumberOfCoinStackedToUpdateInUI = 0.0;
  // With the flag off and the list empty, CoinRoutine leaves its loop the next time it tests the
  // condition.
  m_IsCoinEarnControllerRunning = false;
}

// Earnings -------------------------------------------------------------------------------------

double CoinEarningController::BoostFactor() const {
  // Read at the moment of earning, so switching the boost later does not change amounts already
  // stacked or in flight. No controller set means a factor of 1.
  const service::GlobalMonetizationStateController* boost = globalMonetizationStateControllerReference.Get();
  return boost && boost->IsCoinEarnBoostEnabled() ? 2.0 : 1.0;
}

void CoinEarningController::Credit(double amount, bool animated) {
  if (amount == 0.0) return;
  GameManager* manager = GameManager::Instance.Get();
  if (!manager) {
    if (!m_ReportedNoGameManager) {
      engine::Log::Error("CoinEarningController: no GameManager in the scene; earnings are not credited");
      // Latched so that a missing manager logs one error for this controller and not one for each
      // earning.
      m_ReportedNoGameManager = true;
    }
    return;
  }
  if (animated) {
    manager->UpdateInGameCurrencyAnimated(amount, 1.0f);
  } else {
    (void)manager->UpdateInGameCurrency(amount);
  }
}

void CoinEarningController::AddCoinToUser(engine::Vec3 t_CoinSpawnPosition, engine::Vec3 t_InitialPositionDisplacement,
                                          engine::Vec3 t_InitialDirection, double t_Multiplier,
                                          bool t_ByPassCoinSpawningRule) {
  // A rate of 5 with a multiplier of 2 gives 10, or 20 while the boost is on.
  const double amount = m_CoinEarnStateForLevel * t_Multiplier * BoostFactor();
  // A NaN or an infinity would stay in the stack and the total, since later sums could not become
  // finite again. It is refused before either is touched.
  if (!std::isfinite(amount)) {
    engine::Log::Error("CoinEarningController: an earning that is not a finite number is refused");
    return;
  }
  if (!m_IsCoinEarnControllerRunning) {
    // No run to fly a coin (it would never move): the amount goes straight to the currency.
    m_NumberOfCoinEarnedOnThisLevel += amount;
    Credit(amount, true);
    return;
  }
  // Filled in both modes, so a coin's amount covers the earnings that had no coin of their own;
  // Land pays it out only when coins fly to the HUD.
  m_NumberOfCoinStackedToUpdateInUI += amount;
  if (!isMoveTowardsHUD) {
    m_NumberOfCoinEarnedOnThisLevel += amount;
    Credit(amount, true);
  }
  // The amount is already stacked here, so a closed throttle delays it without losing it. For
  // three quick earnings of 10, the first coin carries 10 and the other 20 wait for the next coin.
  // The bypass skips this test and nothing else.
  if (!m_IsCoinEarnAllow && !t_ByPassCoinSpawningRule) return;

  PreLoadedPrefab* pool = coinContainer.Get();
  engine::SceneObject* coin = pool ? pool->PullPreloadedPrefab() : nullptr;
  if (!coin) {
    // Kept stacked: the next coin carries it, or the run's end credits it.
    if (!m_ReportedEmptyPool) {
      engine::Log::Warning("CoinEarningController: the coin pool gave no coin; the amount stays stacked");
      m_ReportedEmptyPool = true;
    }
    return;
  }
  engine::SceneNode& node = coin->Node();
  node.SetPosition(t_CoinSpawnPosition);
  node.SetEulerAngles(t_InitialDirection);
  // Starts at zero size so the coin does not show at full scale before the routine's first step
  // sizes it.
  node.SetLocalScale(engine::Vec3::Zero());

  CoinInfo info;
  // A zero offset marks the first leg as done, so the coin heads for the second target straight
  // from its spawn position.
  info.isInitialDisplacementComplete = animationPosition == engine::Vec3::Zero();
  info.amountOfCoinToBeAdded = m_NumberOfCoinStackedToUpdateInUI;
  info.coinContainerTransformReference = node;
  info.initialPositionOfDisplacement = t_CoinSpawnPosition + t_InitialPositionDisplacement;
  info.initialDistanceFromDisplacement = t_InitialPositionDisplacement.Magnitude();
  const engine::SceneNode* hud = coinHUDTransformReference.Get();
  if (isMoveTowardsHUD && hud) {
    info.initialDistanceFromDisplacementToTarget =
        engine::Vec3::Distance(info.initialPositionOfDisplacement + animationPosition, hud->Position());
  } else {
    // The second leg then runs from the first leg's end to that point plus the offset, so its
    // length is the offset's own: (3, 4, 0) gives 5.
    info.initialDistanceFromDisplacementToTarget = animationPosition.Magnitude();
  }
  m_ListOfCoinInfo.push_back(info);
  // The coin now owns the stacked amount. Leaving it here as well would pay it again with the next
  // coin or at the end of the run.
  m_NumberOfCoinStackedToUpdateInUI = 0.0;
  // A coin that bypassed the throttle closes it too, so ordinary spawns wait after a burst coin.
  m_IsCoinEarnAllow = false;
  m_CurrentBufferTimeForCoinEarn = m_BufferTimeForCoinEarn;
}

void CoinEarningController::AddMultipleCoinToUser(int t_NumberOfCoin, engine::Vec3 t_CoinSpawnPosition,
                                                  engine::Vec3 t_InitialPositionDisplacement,
                                                  engine::Vec3 t_InitialDirection, double t_Multiplier,
                                                  float t_DelayBetweenCoins) {
  // The multiplier applies to each coin and is not shared out: 5 coins at rate 2 and multiplier 1
  // earn 10 without a boost. A count of zero or less leaves the routine's loop at once and earns
  // nothing.
  MultipleCoinAddController burst;
  burst.m_NumberOfCoin = t_NumberOfCoin;
  burst.m_CoinSpawnPosition = t_CoinSpawnPosition;
  burst.m_InitialPositionDisplacement = t_InitialPositionDisplacement;
  burst.m_InitialDirection = t_InitialDirection;
  burst.m_Multiplier = t_Multiplier;
  burst.m_ByPassCoinSpawningRule = true;
  StartRoutine(BurstRoutine(burst, t_DelayBetweenCoins));
}

// The burst is taken by value so the coroutine keeps its own copy; the caller's local is gone by
// the first resume.
engine::FrameRoutine CoinEarningController::BurstRoutine(MultipleCoinAddController burst, float delay) {
  while (burst.m_NumberOfCoin > 0) {
    // Looked up again for each coin, so a controller that takes over Instance during the burst
    // receives the rest. This one is the fallback.
    CoinEarningController* target = Instance.Get();
    (target ? target : this)
        ->AddCoinToUser(burst.m_CoinSpawnPosition, burst.m_InitialPositionDisplacement, burst.m_InitialDirection,
                        burst.m_Multiplier, burst.m_ByPassCoinSpawningRule);
    --burst.m_NumberOfCoin;
    co_await engine::WaitRealSeconds{delay};
  }
}

// Flight ---------------------------------------------------------------------------------------

float CoinEarningController::DeltaTime() {
  // The reference is set in PreProcess alone, so a TimeController that appears during a run is
  // used after the next PreProcess call.
  if (const TimeController* time = m_TimeManagerReference.Get()) return time->GetAbsoluteDeltaTime();
  if (!m_ReportedNoTimeController) {
    engine::Log::Warning("CoinEarningController: no TimeController in the scene; coins move by the real frame time");
    m_ReportedNoTimeController = true;
  }
  return GetEngine().GetTime().RealDelta();
}

engine::FrameRoutine CoinEarningController::CoinRoutine() {
  // Scales with speed because a faster coin covers more ground in a step. It is read once for the
  // routine, so a later speed change alters the steps but not this radius.
  const float arrivalRadius = coinMovementSpeed * flight::kArrivalShare;
  engine::Random& random = engine::CurrentRandom();
  // One random axis mix for the whole routine; coins of the same run tumble alike.
  const engine::Vec3 spin{random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f)};
  while (m_IsCoinEarnControllerRunning || !m_ListOfCoinInfo.empty()) {
    const float dt = DeltaTime();
    if (!m_IsCoinEarnAllow && m_CurrentBufferTimeForCoinEarn <= 0.0f) {
      m_IsCoinEarnAllow = true;
    } else {
      // Counts down by the nominal cycle, not by measured time. It also keeps falling while the
      // throttle is open, which does no harm because a spawn sets it afresh.
      m_CurrentBufferTimeForCoinEarn -= flight::kCycle;
    }
    for (std::size_t i = 0; i < m_ListOfCoinInfo.size();) {
      if (MoveCoin(m_ListOfCoinInfo[i], dt, arrivalRadius, spin)) {
        // Erasing shifts the next coin into slot i, so the index must not advance here or that
        // coin would miss a step.
        m_ListOfCoinInfo.erase(m_ListOfCoinInfo.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
    co_await engine::WaitRealSeconds{flight::kCycle};
  }
}

// Read at each step, so coins follow a HUD counter that moves. With isMoveTowardsHUD set but no
// counter assigned they fly to the offset instead, and landing there still credits.
engine::Vec3 CoinEarningController::SecondLegTarget(const CoinInfo& coin) const {
  const engine::SceneNode* hud = coinHUDTransformReference.Get();
  if (isMoveTowardsHUD && hud) return hud->Position();
  return coin.initialPositionOfDisplacement + animationPosition;
}

bool CoinEarningController::MoveCoin(CoinInfo& coin, float dt, float arrivalRadius, engine::Vec3 spin) {
  engine::SceneNode* node = coin.coinContainerTransformReference.Get();
  if (!node || node->Object().IsDestroyPending()) {
    // Destroyed by other code: what it carried still reaches the balance.
    Land(coin, isMoveTowardsHUD, true);
    return true;
  }
  // Applied once a step and not scaled by dt: a spin component of 0.5 at speed 30 turns 15 degrees
  // per step.
  const engine::Quat turn = engine::Quat::Euler(spin * coinRotationSpeed);
  if (!coin.isInitialDisplacementComplete) {
    const engine::Vec3 target = coin.initialPositionOfDisplacement;
    const engine::Vec3 p = engine::Vec3::MoveTowards(node->Position(), target, dt * coinMovementSpeed);
    node->SetLocalRotation(node->LocalRotation() * turn);
    const float d = engine::Vec3::Distance(target, p);
    const float k = flight::LegShare(d, coin.initialDistanceFromDisplacement);
    // The curve is multiplied by the share k, so the coin grows even on a flat curve: a curve
    // value of 1 at k 0.5 gives half size.
    node->SetLocalScale(engine::Vec3::One() * (curveForCoinScalingTowardsAnimationPoint.Evaluate(k) * k));
    if (d <= arrivalRadius || k >= 1.0f) {
      // Snaps to the exact point and full size, so the second leg starts from a known state. That
      // leg begins on the next step.
      node->SetPosition(target);
      node->SetLocalScale(engine::Vec3::One());
      coin.isInitialDisplacementComplete = true;
    } else {
      node->SetPosition(p);
    }
    return false;
  }
  const engine::Vec3 target = SecondLegTarget(coin);
  const engine::Vec3 p = engine::Vec3::MoveTowards(node->Position(), target, dt * coinMovementSpeed * 2.0f);
  const float d = engine::Vec3::Distance(target, p);
  const float u = flight::LegShare(d, coin.initialDistanceFromDisplacementToTarget);
  // Tested before the new position is written; a landing coin goes back from where the previous
  // step left it.
  if (d <= arrivalRadius) {
    Land(coin, isMoveTowardsHUD, true);
    return true;
  }
  // Blends from size 1 to the curve's value as u grows, so the second leg joins the full size the
  // first one ends with. A curve value of 0.4 at u 0.5 gives 1 + (0.4 - 1) * 0.5 = 0.7.
  const float scale = 1.0f + (curveForCoinScalingTowardsEndPoint.Evaluate(u) - 1.0f) * u;
  node->SetPosition(p);
  node->SetLocalScale(engine::Vec3::One() * scale);
  node->SetLocalRotation(node->LocalRotation() * turn);
  return false;
}

// Leaves the coin in the list: the caller must erase or clear it afterwards, or its amount would
// be paid again. Crediting comes first so that a coin whose node is gone still pays before the
// early return.
void CoinEarningController::Land(const CoinInfo& coin, bool credit, bool animated) {
  if (credit) {
    m_NumberOfCoinEarnedOnThisLevel += coin.amountOfCoinToBeAdded;
    Credit(coin.amountOfCoinToBeAdded, animated);
  }
  engine::SceneNode* node = coin.coinContainerTransformReference.Get();
  if (!node || node->Object().IsDestroyPending()) return;
  if (PreLoadedPrefab* pool = coinContainer.Get()) {
    pool->PushPreloadedPrefab(node->Object(), true);
  } else {
    // With no pool to return to, the coin is hidden and not destroyed.
    node->Object().SetActive(false);
  }
}

}  // namespace com::orvane::gameplay
