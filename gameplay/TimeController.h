#pragma once
// Bends game time: moves the global time scale, and the fixed physics step with it, from a start
// value to a target along a designer curve over real seconds, then holds the target and calls back.
// One instance lives for the whole run.

#include "engine/callback/Callback.h"
#include "engine/curve/Curve.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace com::orvane::gameplay {

class TimeController final : public engine::ComponentOf<TimeController> {
 public:
  static inline engine::Ref<TimeController> Instance;

  TimeController();

  // Editor values.
  float defaultDurationForSlowDown = 2.0f;
  float defaultSlowDownFactor = 0.5f;
  engine::Curve curveMultiplierForSlowDownFactor;
  float defaultDurationForRestore = 2.0f;
  float defaultRestoreFactor = 1.0f;
  engine::Curve curveMultiplierForRestoreFactor;

  // A null curve means the component's own default for the request.
  void DoSlowMotion(bool t_IsTransationFromCurrentTimeScale, float durationForSlowDown, float slowDownFactor,
                    const engine::Curve* progressiveCurveForSlowDownFactor, engine::Callback<> OnTimeTransationEnd);
  void DoFastMotion(bool t_IsTransationFromCurrentTimeScale, float durationForFastForward, float fastForwardFactor,
                    const engine::Curve* progressiveCurveForFastMotionFactor, engine::Callback<> OnTimeTransationEnd);
  void RestoreToInitialTimeScale(engine::Callback<> OnTimeTransationEnd = {});
  void SetConfiguretionForTimeBending(bool t_IsTransationFromCurrentTimeScale, float durationForSlowDown,
                                      float slowDownFactor, engine::Callback<> OnTimeTransationEnd);

  float GetAbsoluteTimeScale() const { return m_AbsoluteTimeScale; }
  // The real-time delta while this component controls the scale.
  float GetAbsoluteDeltaTime() const;
  void EnableAndDisableComponent(bool t_IsEnable) { SetEnabled(t_IsEnable); }

  void OnCreate() override;
  void OnUpdate() override;

 private:
  void ApplyBlend(float progress);

  float m_AbsoluteTimeScale = 1.0f;
  float m_InitialTimeScaleOnGameStart = 1.0f;
  float m_InitialFixedDeltaTimeOnGameStart = 0.02f;
  float m_InitialTimeScale = 0.0f;
  float m_InitialFixedDeltaTime = 0.0f;
  float m_TargetedTimeScale = 0.0f;
  float m_TargetedFixedDeltaTime = 0.0f;
  float m_CurrentTime = 0.0f;
  float m_TimeWhenTransationStart = 0.0f;
  float m_TimeWhenTransationEnd = 0.0f;
  float m_DurationForTimeTransation = 0.0f;
  const engine::Curve* progressiveCurveForTimeBending = nullptr;
  engine::Curve requestCurve_;  // the caller's curve, copied: it may not outlive the transition
  engine::Callback<> OnTimeTransationEnd;
};

}  // namespace com::orvane::gameplay
