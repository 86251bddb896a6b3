#pragma once
// One day of sunlight over a given number of seconds: the directional light turns from its sunrise
// angles to its sunset angles, takes its colour from a gradient and its intensity from a curve,
// all by the day's progress from 0 (sunrise) to 1 (sunset). The same lighting can be applied at
// once for any progress.

#include <vector>

#include "engine/curve/Curve.h"
#include "engine/curve/Gradient.h"
#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/object/NodeRef.h"
#include "engine/render/DirectionalLight.h"
#include "engine/routine/FrameRoutine.h"

namespace com::orvane::gameplay {

class DayNightCycleLighting final : public engine::ComponentOf<DayNightCycleLighting> {
 public:
  static constexpr float kDayCycle = 0.033f;
  static inline engine::Ref<DayNightCycleLighting> Instance;

  // Editor values.
  engine::Ref<engine::DirectionalLight> directionalLight;
  engine::Gradient directionalLightingColorThroughCycle;
  float directionalLightIntensityMultiplier = 0.35f;
  engine::Curve directionalLightIntensityThroughCycle;
  engine::Vec3 eulerAngleOfDirectionalLightOnSunRise;
  engine::Vec3 eulerAngleOfDirectionalLightOnSunSet;
  std::vector<engine::Ref<engine::DirectionalLight>> nonDirectionalLights;

  engine::NodeRef m_TransformReferenceOfDirectionalLight;
  float m_RemainingTimeOfDayNightCycle = 0.0f;
  float m_InitialDirectionalLightIntensity = 0.0f;
  engine::Color m_InitialColorOfDirectionalLight;
  std::vector<engine::CurveKey> m_KeyFrameOfDirectionalLightIntensity;
  std::vector<engine::GradientColorKey> m_GradientColorKeyForDirectionalLight;
  bool m_IsDayLightTransitionRunning = false;
  float m_DayLength = 0.0f;

  // A day already running logs "DayLight Transtion already running" and goes on with the new
  // length and a full remaining time.
  void StartDayLightTransition(float t_DayLength);
  bool IsDayLightTransitionAlreadyRunning() const;
  void DayLightTransitionAsLinearInterpolation(float t_Progression);
  void ResetDayLightTransitionAsLinearInterpolation();
  float GetDirectionalLightIntensityThroughDayCycle(float t_DayCycleProgression) const;
  engine::Color GetDirectionalLightColorThroughDayCycle(float t_DayCycleProgression) const;

  // The progress of the last lighting applied (-1 before any).
  float LastAppliedProgress() const { return m_LastAppliedProgress; }

  void OnCreate() override;

 private:
  engine::FrameRoutine DayRoutine();

  engine::RoutineId m_DayRoutine{};
  bool m_StartingDay = false;
  float m_LastAppliedProgress = -1.0f;
};

}  // namespace com::orvane::gameplay
