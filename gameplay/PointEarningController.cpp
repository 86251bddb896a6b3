/*
 * Adds up a run's earnings and flies a pooled text pop-up for each through two legs. PreProcess
 * sets the rate and starts the run and its routine; AddPointToUser counts an amount, dresses a
 * pop-up and appends it to the in-flight list. PointRoutine steps that list through MovePoint,
 * which hands arrived pop-ups back to the pool. PostProcess ends the run, yet the routine goes on
 * until the list is empty.
 */
#include "gameplay/PointEarningController.h"

#include <cmath>
#include <string>

#include "core/MathFunction.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/math/Quat.h"
#include "engine/object/SingleInstance.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/UILabel.h"
#include "gameplay/EarningFlight.h"

namespace com::orvane::gameplay {

namespace {

const engine::RegisterComponent<PointEarningController> kPointEarningControllerType{
    "PointEarningController", [](auto& t) {
      t.Field("pointContainer", &PointEarningController::pointContainer,
          "The pool the point pop-ups are taken from and given back to");
      t.Field("transformRefereneOfWorldSpaceCanvas", &PointEarningController::transformRefereneOfWorldSpaceCanvas,
          "The world-space canvas the pop-ups are placed under");
      t.Field("transformReferenceOfCamera", &PointEarningController::transformReferenceOfCamera,
          "The camera the pop-ups turn to face");
      t.Field("animationPosition", &PointEarningController::animationPosition,
              "offset of the second leg's end from the first leg's end");
      t.Field("pointMovementSpeed", &PointEarningController::pointMovementSpeed,
              "first-leg speed in units per second (0 to 100); the second leg moves at twice this");
      t.Field("globalMonetizationStateControllerReference",
              &PointEarningController::globalMonetizationStateControllerReference,
              "Its coin-earn boost doubles every earning while on");
    }};

namespace flight = earning_flight;

}  // namespace

void PointEarningController::OnCreate() {
  engine::single_instance::LastWins(Instance, *this);
  // Room for 32 pop-ups before the list has to reallocate; it is not a limit.
  m_ListOfCoinInfo.reserve(32);
}

void PointEarningController::PreProcess(double t_PointEarnStateForLevel, float) {
  // Stored before the early return so that a running level takes the new rate for its next
  // earnings; amounts already counted stay as they were.
  m_PointEarnStateForLevel = t_PointEarnStateForLevel;
  if (m_IsPointEarnControllerRunning) return;
  // Pop-ups of the last run still moving would be left standing by the fresh list.
  GiveBackEverything();
  // The last run's routine may still be flying out its pop-ups or waiting. Left alive, it would
  // see the running flag set again and move each pop-up a second time per cycle.
  StopRoutine(m_PointRoutine);
  // Reset here and not in PostProcess, so the total of a finished run can be read until the next
  // one starts.
  m_NumberOfPointEarnedOnThisLevel = 0.0;
  m_NumberOfPointStackedToUpdateInUI = 0.0;
  // Has to be true before the routine first tests its loop: with an empty list and no active run
  // it would end at once.
  m_IsPointEarnControllerRunning = true;
  m_PointRoutine = StartRoutine(PointRoutine());
}

void PointEarningController::PostProcess() {
  m_IsPointEarnControllerRunning = false;
  // Already in the total; only the display of it is dropped.
  m_NumberOfPointStackedToUpdateInUI = 0.0;
}

void PointEarningController::OnDisable() {
  // Disabling just the component, with its object still active, leaves the run alone. Clearing the
  // flag lets the next PreProcess start a fresh run instead of returning early.
  if (!Object().ActiveInHierarchy()) {
    GiveBackEverything();
    m_IsPointEarnControllerRunning = false;
  }
}

// The pop-ups were moved under the canvas, so they need not disappear together with this object.
void PointEarningController::OnDestroy() { GiveBackEverything(); }

void PointEarningController::AddPointToUser(engine::Vec3 t_CoinSpawnPosition,
                                            engine::Vec3 t_InitialPositionDisplacement, double t_Multiplier,
                                            engine::Color t_PointTextColor) {
  const service::GlobalMonetizationStateController* boost = globalMonetizationStateControllerReference.Get();
  // A rate of 5, a multiplier of 3 and the boost on give 5 * 3 * 2 = 30. A missing boost
  // controller counts as no boost.
  const double amount = m_PointEarnStateForLevel * t_Multiplier * (boost && boost->IsCoinEarnBoostEnabled() ? 2.0 : 1.0);
  // One NaN or infinity added to the total would stay in it for the rest of the run.
  if (!std::isfinite(amount)) {
    engine::Log::Error("PointEarningController: an earning that is not a finite number is refused");
    return;
  }
  m_NumberOfPointEarnedOnThisLevel += amount;
  if (!m_IsPointEarnControllerRunning) return;  // counted; a pop-up would never move
  // Stacked before the pool is asked, so a failed pull loses nothing: 30 left over and 20 earned
  // next make one pop-up for 50.
  m_NumberOfPointStackedToUpdateInUI += amount;

  PreLoadedPrefab* pool = pointContainer.Get();
  engine::SceneObject* popUp = pool ? pool->PullPreloadedPrefab() : nullptr;
  if (!popUp) {
    if (!m_ReportedEmptyPool) {
      engine::Log::Warning("PointEarningController: the pop-up pool gave no pop-up; the amount stays stacked");
      // Not cleared between runs, so the warning comes once per controller.
      m_ReportedEmptyPool = true;
    }
    return;
  }
  engine::SceneNode& node = popUp->Node();
  node.SetParent(transformRefereneOfWorldSpaceCanvas.Get());
  // Set after the parent, so the canvas's own transform does not shift the spawn point.
  node.SetPosition(t_CoinSpawnPosition);
  if (const engine::SceneNode* camera = transformReferenceOfCamera.Get()) {
    // Runs from the camera to the pop-up, the way the viewer looks. At zero length there is no
    // direction, and the pop-up keeps its rotation.
    const engine::Vec3 look = t_CoinSpawnPosition - camera->Position();
    if (look.Magnitude() > 0.0f) node.SetRotation(engine::Quat::LookRotation(look));
  }
  // Clears the scale left from an earlier use; the first leg grows it from here.
  node.SetLocalScale(engine::Vec3::Zero());
  // A screen label and a world text both draw through a UILabel.
  if (engine::UILabel* text = popUp->GetComponentInChildren<engine::UILabel>()) {
    text->SetText(core::MathFunction::GetCurrencyInFormatInNonDecimal(m_NumberOfPointStackedToUpdateInUI) + "$");
    if (t_PointTextColor != engine::Color{0.0f, 0.0f, 0.0f, 0.0f}) text->color = t_PointTextColor;
  }

  PointInfo info;
  info.amountOfPointToBeAdded = m_NumberOfPointStackedToUpdateInUI;
  info.pointContainerTransformReference = node;
  // From a spawn at (0, 0, 0) with a displacement of (0, 2, 0) and an animationPosition of (3, 0,
  // 0), the first leg ends at (0, 2, 0) and the second at (3, 2, 0).
  info.initialPositionOfDisplacement = t_CoinSpawnPosition + t_InitialPositionDisplacement;
  info.initialDistanceFromDisplacement = t_InitialPositionDisplacement.Magnitude();
  m_ListOfCoinInfo.push_back(info);
  m_NumberOfPointStackedToUpdateInUI = 0.0;
}

engine::FrameRoutine PointEarningController::PointRoutine() {
  // Read once per routine: a speed changed during the run alters the steps but not this radius.
  const float arrivalRadius = pointMovementSpeed * flight::kArrivalShare;
  while (m_IsPointEarnControllerRunning || !m_ListOfCoinInfo.empty()) {
    const float dt = GetEngine().GetTime().GameDelta();
    for (std::size_t i = 0; i < m_ListOfCoinInfo.size();) {
      if (MovePoint(m_ListOfCoinInfo[i], dt, arrivalRadius)) {
        // The next pop-up moves into index i, so i is not advanced; stepping on would skip that
        // one for a cycle.
        m_ListOfCoinInfo.erase(m_ListOfCoinInfo.begin() + static_cast<std::ptrdiff_t>(i));
      } else {
        ++i;
      }
    }
    co_await engine::WaitSeconds{flight::kCycle};
  }
}

bool PointEarningController::MovePoint(PointInfo& point, float dt, float arrivalRadius) {
  engine::SceneNode* node = point.pointContainerTransformReference.Get();
  // A pop-up destroyed elsewhere is reported as arrived, which drops its entry without touching
  // the pool.
  if (!node || node->Object().IsDestroyPending()) return true;
  if (!point.isInitialDisplacementComplete) {
    const engine::Vec3 target = point.initialPositionOfDisplacement;
    // A speed of 10 and a delta of 0.02 s allow a step of 0.2 on this leg and 0.4 on the second.
    const engine::Vec3 p = engine::Vec3::MoveTowards(node->Position(), target, dt * pointMovementSpeed);
    const float d = engine::Vec3::Distance(target, p);
    const float k = flight::LegShare(d, point.initialDistanceFromDisplacement);
    node->SetLocalScale(engine::Vec3::One() * k);
    if (d <= arrivalRadius || k >= 1.0f) {
      // Snapping to the exact end makes the length of animationPosition the true length of the
      // second leg, against which its shrinking is measured.
      node->SetPosition(target);
      node->SetLocalScale(engine::Vec3::One());
      point.initialDistanceFromDisplacementToTarget = animationPosition.Magnitude();
      point.isInitialDisplacementComplete = true;
    } else {
      node->SetPosition(p);
    }
    return false;
  }
  const engine::Vec3 target = point.initialPositionOfDisplacement + animationPosition;
  const engine::Vec3 p = engine::Vec3::MoveTowards(node->Position(), target, dt * pointMovementSpeed * 2.0f);
  const float d = engine::Vec3::Distance(target, p);
  if (d <= arrivalRadius) {
    // The scale is left as it is, since AddPointToUser sets it again on the next use.
    GiveBack(point);
    return true;
  }
  // The share of the leg flown; past its start (a reference of 0 included) the pop-up is gone.
  const float shrink = flight::LegShare(d, point.initialDistanceFromDisplacementToTarget);
  node->SetPosition(p);
  node->SetLocalScale(engine::Vec3::One() * (1.0f - shrink));
  return false;
}

// Leaves the list entry in place; the caller has to remove it, or the same pop-up would be pushed
// to the pool twice. Without a pool the pop-up is just hidden.
void PointEarningController::GiveBack(const PointInfo& point) {
  engine::SceneNode* node = point.pointContainerTransformReference.Get();
  if (!node || node->Object().IsDestroyPending()) return;
  if (PreLoadedPrefab* pool = pointContainer.Get()) {
    pool->PushPreloadedPrefab(node->Object(), true);
  } else {
    node->Object().SetActive(false);
  }
}

void PointEarningController::GiveBackEverything() {
  for (const PointInfo& point : m_ListOfCoinInfo) GiveBack(point);
  m_ListOfCoinInfo.clear();
}

}  // namespace com::orvane::gameplay
