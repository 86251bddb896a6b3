#pragma once
// Counts the points of a run and shows each earning as a text pop-up from a pool: the amount
// followed by "$", which grows while it slides to a first point and shrinks away while it moves on
// to a second one, on game time (slow motion slows it). No currency is credited. The last
// controller created holds `Instance`.
//
// An earning with no run active is still counted (it gets no pop-up, which would never move); an
// empty pool keeps the amount stacked, and the next pop-up shows it with its own.

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/object/NodeRef.h"
#include "engine/routine/FrameRoutine.h"
#include "gameplay/PointInfo.h"
#include "gameplay/PreLoadedPrefab.h"
#include "gameplay_service/GlobalMonetizationStateController.h"

namespace com::orvane::gameplay {

class PointEarningController final : public engine::ComponentOf<PointEarningController> {
 public:
  static inline engine::Ref<PointEarningController> Instance;

  // Editor values.
  engine::Ref<PreLoadedPrefab> pointContainer;
  engine::NodeRef transformRefereneOfWorldSpaceCanvas;
  engine::NodeRef transformReferenceOfCamera;
  engine::Vec3 animationPosition;
  float pointMovementSpeed = 10.0f;
  engine::Ref<service::GlobalMonetizationStateController> globalMonetizationStateControllerReference;

  // Starts a run, or only updates the rate while one is active. The progression is not used.
  void PreProcess(double t_PointEarnStateForLevel, float t_UpgradeProgressionOfPointEarn = 0.0f);
  void PostProcess();
  // A colour of (0, 0, 0, 0) keeps the pop-up's own text colour.
  void AddPointToUser(engine::Vec3 t_CoinSpawnPosition, engine::Vec3 t_InitialPositionDisplacement,
                      double t_Multiplier = 1.0, engine::Color t_PointTextColor = {0.0f, 0.0f, 0.0f, 0.0f});
  double GetNumberOfPointEarnedInThisLevel() const { return m_NumberOfPointEarnedOnThisLevel; }

  // Read-only state for tools and tests.
  bool IsRunActive() const { return m_IsPointEarnControllerRunning; }
  double StackedAmount() const { return m_NumberOfPointStackedToUpdateInUI; }
  const std::vector<PointInfo>& PointsInFlight() const { return m_ListOfCoinInfo; }

  void OnCreate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::FrameRoutine PointRoutine();
  // Moves one pop-up a step; true when it arrived.
  bool MovePoint(PointInfo& point, float dt, float arrivalRadius);
  void GiveBack(const PointInfo& point);
  void GiveBackEverything();

  bool m_IsPointEarnControllerRunning = false;
  double m_NumberOfPointEarnedOnThisLevel = 0.0;
  double m_NumberOfPointStackedToUpdateInUI = 0.0;
  double m_PointEarnStateForLevel = 0.0;
  std::vector<PointInfo> m_ListOfCoinInfo;

  engine::RoutineId m_PointRoutine{};
  bool m_ReportedEmptyPool = false;
};

}  // namespace com::orvane::gameplay
