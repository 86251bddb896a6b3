#include "gameplay/TimeController.h"

#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/math/MathUtil.h"
#include "engine/object/SingleInstance.h"
#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::gameplay {

namespace {
const engine::RegisterComponent<TimeController> kTimeControllerType{"TimeController", [](auto& t) {
  t.Field("defaultDurationForSlowDown", &TimeController::defaultDurationForSlowDown,
      "Real seconds a slow-down takes when the request gives none");
  t.Field("defaultSlowDownFactor", &TimeController::defaultSlowDownFactor,
      "Time scale a slow-down goes to when the request gives none");
  t.Field("curveMultiplierForSlowDownFactor", &TimeController::curveMultiplierForSlowDownFactor,
      "How the time scale moves over a slow-down (time 0 to 1, value 0 to 1 of the way), when the request gives none");
  t.Field("defaultDurationForRestore", &TimeController::defaultDurationForRestore,
      "Real seconds a return to normal speed takes when the request gives none");
  t.Field("defaultRestoreFactor", &TimeController::defaultRestoreFactor,
      "Time scale a restore goes to when the request gives none");
  t.Field("curveMultiplierForRestoreFactor", &TimeController::curveMultiplierForRestoreFactor,
      "How the time scale moves over a restore, when the request gives none");
  t.Method("RestoreToInitialTimeScale", &TimeController::RestoreToInitialTimeScale);
}};
}  // namespace

namespace {

// A factor or duration that is not a finite number would carry NaN or infinity into the time scale
// and game time for good: the request is refused and a running transition goes on.
bool Finite(const char* request, float duration, float factor) {
  if (std::isfinite(duration) && std::isfinite(factor)) return true;
  engine::Log::Error(std::string("TimeController refused ") + request + ": duration " + std::to_string(duration) +
                     " and factor " + std::to_string(factor) + " must be finite numbers");
  return false;
}

}  // namespace

TimeController::TimeController()
    : curveMultiplierForSlowDownFactor(engine::Curve::EaseInOut(0.0f, 1.0f, 1.0f, 0.0f)),
      curveMultiplierForRestoreFactor(engine::Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f)) {}

void TimeController::OnCreate() {
  // A later copy removes itself; the kept instance's start values are those of the first creation.
  engine::single_instance::FirstWinsAndSurvives(Instance, *this);
  const engine::Time& time = GetEngine().GetTime();
  m_InitialTimeScaleOnGameStart = time.TimeScale();
  m_AbsoluteTimeScale = m_InitialTimeScaleOnGameStart;
  m_InitialFixedDeltaTimeOnGameStart = time.FixedDelta();
  // Idle until a request enables it; the update step relies on a configured transition.
  SetEnabled(false);
}

void TimeController::DoSlowMotion(bool fromCurrent, float duration, float factor, const engine::Curve* curve,
                                  engine::Callback<> onEnd) {
  if (!Finite("DoSlowMotion", duration, factor)) return;
  factor = engine::math::Clamp(factor, 0.0f, 1.0f);
  if (curve) {
    requestCurve_ = *curve;
    progressiveCurveForTimeBending = &requestCurve_;
  } else {
    progressiveCurveForTimeBending = &curveMultiplierForSlowDownFactor;
  }
  SetConfiguretionForTimeBending(fromCurrent, duration, factor, std::move(onEnd));
}

void TimeController::DoFastMotion(bool fromCurrent, float duration, float factor, const engine::Curve* curve,
                                  engine::Callback<> onEnd) {
  if (!Finite("DoFastMotion", duration, factor)) return;
  factor = engine::math::Clamp(factor, 1.0f, 2.0f);
  if (curve) {
    requestCurve_ = *curve;
    progressiveCurveForTimeBending = &requestCurve_;
  } else {
    progressiveCurveForTimeBending = &curveMultiplierForRestoreFactor;
  }
  SetConfiguretionForTimeBending(fromCurrent, duration, factor, std::move(onEnd));
}

void TimeController::RestoreToInitialTimeScale(engine::Callback<> onEnd) {
  if (!Finite("RestoreToInitialTimeScale", defaultDurationForRestore, m_InitialTimeScaleOnGameStart)) return;
  progressiveCurveForTimeBending = &curveMultiplierForRestoreFactor;
  SetConfiguretionForTimeBending(true, defaultDurationForRestore, m_InitialTimeScaleOnGameStart, std::move(onEnd));
  // Back to the values captured at the first creation (the factor route would square the scale).
  m_TargetedTimeScale = m_InitialTimeScaleOnGameStart;
  m_TargetedFixedDeltaTime = m_InitialFixedDeltaTimeOnGameStart;
}

void TimeController::SetConfiguretionForTimeBending(bool fromCurrent, float duration, float factor,
                                                    engine::Callback<> onEnd) {
  if (!Finite("SetConfiguretionForTimeBending", duration, factor)) return;
  if (factor == 0.0f) factor = defaultSlowDownFactor;
  m_TargetedTimeScale = m_InitialTimeScaleOnGameStart * factor;
  m_TargetedFixedDeltaTime = m_InitialFixedDeltaTimeOnGameStart * factor;
  m_DurationForTimeTransation = duration == 0.0f ? defaultDurationForSlowDown : duration;
  const engine::Time& time = GetEngine().GetTime();
  // The clock counts from the transition's start: seeded from game time, a float stops advancing
  // by a frame's step once the game has run for days, and the transition would never end.
  m_CurrentTime = 0.0f;
  m_TimeWhenTransationStart = 0.0f;
  m_TimeWhenTransationEnd = m_DurationForTimeTransation;
  if (fromCurrent) {
    m_InitialTimeScale = time.TimeScale();
    m_InitialFixedDeltaTime = time.FixedDelta();
  } else {
    m_InitialTimeScale = m_InitialTimeScaleOnGameStart;
    m_InitialFixedDeltaTime = m_InitialFixedDeltaTimeOnGameStart;
  }
  // Set up directly, before any request chose a curve: the restore curve.
  if (!progressiveCurveForTimeBending) progressiveCurveForTimeBending = &curveMultiplierForRestoreFactor;
  OnTimeTransationEnd = std::move(onEnd);
  SetEnabled(true);
}

float TimeController::GetAbsoluteDeltaTime() const {
  const engine::Time& time = GetEngine().GetTime();
  // At scale 0 the game delta carries no time: the real delta is the answer.
  if (m_AbsoluteTimeScale <= 0.0f) return time.RealDelta();
  // Undoes the scale this component last set: a game delta of 0.004 at scale 0.2 is 0.02 real
  // seconds.
  return time.GameDelta() * (1.0f / m_AbsoluteTimeScale);
}

// The curve gives the share of the way to the target, limited to 0 to 1. From scale 1 to 0.2, a
// share of 0.5 gives 0.6, and a fixed step going from 0.02 to 0.004 becomes 0.012. As both shrink
// alike, physics keeps its number of steps per real second.
void TimeController::ApplyBlend(float progress) {
  engine::Time& time = GetEngine().GetTime();
  const float c = engine::math::Clamp01(progressiveCurveForTimeBending->Evaluate(progress));
  const float scale = m_InitialTimeScale + (m_TargetedTimeScale - m_InitialTimeScale) * c;
  m_AbsoluteTimeScale = scale;
  time.SetTimeScale(scale);
  const float c2 = engine::math::Clamp01(progressiveCurveForTimeBending->Evaluate(progress));
  time.SetFixedDelta(m_InitialFixedDeltaTime + (m_TargetedFixedDeltaTime - m_InitialFixedDeltaTime) * c2);
}

void TimeController::OnUpdate() {
  engine::Time& time = GetEngine().GetTime();
  const float scale = time.TimeScale();
  // Dividing by the scale turns the game delta back into real time, so a transition does not
  // stretch as time slows. At scale 0 that is impossible, and the real delta is used.
  m_CurrentTime += scale > 0.0f ? (1.0f / scale) * time.GameDelta() : time.RealDelta();
  if (m_CurrentTime < m_TimeWhenTransationEnd) {
    ApplyBlend((m_CurrentTime - m_TimeWhenTransationStart) / m_DurationForTimeTransation);
    return;
  }
  // Written directly, so the final values are exact whatever the curve's last point is.
  time.SetTimeScale(m_TargetedTimeScale);
  time.SetFixedDelta(m_TargetedFixedDeltaTime);
  m_AbsoluteTimeScale = m_TargetedTimeScale;
  // Disabled before the callback: a request made inside it enables the component again, which a
  // later disable would undo.
  SetEnabled(false);
  // Not cleared: a request made from inside the callback sets up the next transition.
  engine::Callback<> onEnd = OnTimeTransationEnd;
  // Called through the local copy, because such a request replaces OnTimeTransationEnd while the
  // callback is still running.
  if (onEnd) onEnd();
}

}  // namespace com::orvane::gameplay
