/*
 * Drives one directional light from a single progress value, either step by step through a routine
 * or at once through a direct call. StartDayLightTransition sets the length and remaining time and
 * starts DayRoutine, which turns the remaining time into progress and hands it to
 * DayLightTransitionAsLinearInterpolation. That method is the one place here that writes to the
 * light and its node, so a running day and a manual call overwrite each other's result. OnCreate
 * has to run first, because it finds the node that is turned.
 */
#include "gameplay/DayNightCycleLighting.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/object/SceneNode.h"
#include "engine/object/SingleInstance.h"
#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::gameplay {

namespace {

const engine::RegisterComponent<DayNightCycleLighting> kDayNightCycleLightingType{"DayNightCycleLighting", [](auto& t) {
  t.Field("directionalLight", &DayNightCycleLighting::directionalLight, "the sun");
  t.Field("directionalLightingColorThroughCycle", &DayNightCycleLighting::directionalLightingColorThroughCycle,
          "light colour over the day's progress 0..1");
  t.Field("directionalLightIntensityMultiplier", &DayNightCycleLighting::directionalLightIntensityMultiplier, "the sun's intensity is the cycle curve times this");
  t.Field("directionalLightIntensityThroughCycle", &DayNightCycleLighting::directionalLightIntensityThroughCycle,
          "light intensity over the day's progress 0..1, before the multiplier");
  t.Field("eulerAngleOfDirectionalLightOnSunRise", &DayNightCycleLighting::eulerAngleOfDirectionalLightOnSunRise,
          "the light's local angles (degrees) at sunrise");
  t.Field("eulerAngleOfDirectionalLightOnSunSet", &DayNightCycleLighting::eulerAngleOfDirectionalLightOnSunSet,
          "the light's local angles (degrees) at sunset");
  t.Field("nonDirectionalLights", &DayNightCycleLighting::nonDirectionalLights, "carried for designers; never changed");
  t.Method("StartDayLightTransition", &DayNightCycleLighting::StartDayLightTransition);
  t.Method("DayLightTransitionAsLinearInterpolation", &DayNightCycleLighting::DayLightTransitionAsLinearInterpolation);
  t.Method("ResetDayLightTransitionAsLinearInterpolation",
           &DayNightCycleLighting::ResetDayLightTransitionAsLinearInterpolation);
}};

}  // namespace

void DayNightCycleLighting::OnCreate() {
  engine::single_instance::FirstWinsForScene(Instance, *this);
  if (engine::DirectionalLight* light = directionalLight.Get()) {
    // The node is looked up once, here. If no light is assigned at this point the reference stays
    // empty, and later steps skip the turning even though they still look up the light for colour
    // and intensity.
    m_TransformReferenceOfDirectionalLight = &light->Node();
    m_InitialDirectionalLightIntensity = light->intensity;
    m_InitialColorOfDirectionalLight = light->color;
  }
  m_KeyFrameOfDirectionalLightIntensity = directionalLightIntensityThroughCycle.Keys();
  m_GradientColorKeyForDirectionalLight = directionalLightingColorThroughCycle.ColorKeys();
}

void DayNightCycleLighting::StartDayLightTransition(float t_DayLength) {
  // Both values are written before the running check on purpose: DayRoutine reads them afresh at
  // each step, so a running day starts over at progress 0 without a second routine.
  m_DayLength = t_DayLength;
  m_RemainingTimeOfDayNightCycle = t_DayLength;
  if (IsDayLightTransitionAlreadyRunning()) {
    engine::Log::Warning("DayLight Transtion already running");
    return;
  }
  m_IsDayLightTransitionRunning = true;
  // Until StartRoutine returns, m_DayRoutine still holds the previous id. This flag makes a
  // running check made during that call answer true.
  m_StartingDay = true;
  const engine::RoutineId id = StartRoutine(DayRoutine());
  m_StartingDay = false;
  m_DayRoutine = id;
}

bool DayNightCycleLighting::IsDayLightTransitionAlreadyRunning() const {
  // A day ended by its object's deactivation never cleared the flag.
  return m_IsDayLightTransitionRunning && (m_StartingDay || GetEngine().Routines().IsRunning(m_DayRoutine));
}

engine::FrameRoutine DayNightCycleLighting::DayRoutine() {
  // The remaining time drops by a fixed kDayCycle per step, not by measured time. With a length of
  // 0.99, ten steps leave 0.66, so the next progress is 1 - 0.66 / 0.99, about 0.33. A length of 0
  // or less skips the loop, which also keeps the division away from zero.
  while (m_RemainingTimeOfDayNightCycle > 0.0f) {
    DayLightTransitionAsLinearInterpolation(1.0f - m_RemainingTimeOfDayNightCycle / m_DayLength);
    m_RemainingTimeOfDayNightCycle -= kDayCycle;
    co_await engine::WaitSeconds{kDayCycle};
  }
  m_IsDayLightTransitionRunning = false;
}

void DayNightCycleLighting::DayLightTransitionAsLinearInterpolation(float t_Progression) {
  m_LastAppliedProgress = t_Progression;
  // Only the angles use the clamped value; the gradient, the curve and m_LastAppliedProgress get
  // the progress as passed.
  const float p = std::clamp(t_Progression, 0.0f, 1.0f);
  if (engine::SceneNode* node = m_TransformReferenceOfDirectionalLight.Get()) {
    const engine::Vec3 a = eulerAngleOfDirectionalLightOnSunRise;
    const engine::Vec3 b = eulerAngleOfDirectionalLightOnSunSet;
    // Each angle is blended as a plain number, without taking the shorter way round: 10 to 170 at
    // 0.25 gives 50, and 350 to 10 passes through 180.
    node->SetLocalEulerAngles({a.x + (b.x - a.x) * p, a.y + (b.y - a.y) * p, a.z + (b.z - a.z) * p});
  }
  if (engine::DirectionalLight* light = directionalLight.Get()) {
    light->color = GetDirectionalLightColorThroughDayCycle(t_Progression);
    light->intensity = GetDirectionalLightIntensityThroughDayCycle(t_Progression);
  }
}

void DayNightCycleLighting::ResetDayLightTransitionAsLinearInterpolation() { DayLightTransitionAsLinearInterpolation(0.0f); }

float DayNightCycleLighting::GetDirectionalLightIntensityThroughDayCycle(float t_DayCycleProgression) const {
  // A curve value of 2 with the default multiplier of 0.35 gives an intensity of 0.7.
  return directionalLightIntensityMultiplier * directionalLightIntensityThroughCycle.Evaluate(t_DayCycleProgression);
}

engine::Color DayNightCycleLighting::GetDirectionalLightColorThroughDayCycle(float t_DayCycleProgression) const {
  return directionalLightingColorThroughCycle.Evaluate(t_DayCycleProgression);
}

}  // namespace com::orvane::gameplay
