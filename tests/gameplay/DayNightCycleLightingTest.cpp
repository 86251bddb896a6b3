/*
 * Runs a simulated day against one directional light and checks that its colour, intensity and
 * angle follow the day's progress. StartDayLightTransition starts a routine that moves on as
 * frames run, while DayLightTransitionAsLinearInterpolation applies one progress value directly,
 * with no frames needed. The tests read LastAppliedProgress to learn which step was last applied,
 * and compare the light with the gradient and curve evaluated at that same value.
 */
#include "gameplay/DayNightCycleLighting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "GameplayTestSupport.h"
#include "engine/math/Quat.h"
#include "engine/object/SceneNode.h"

namespace com::orvane::gameplay {
namespace {

using engine::Color;
using engine::Vec3;

struct DayFixture : test::GameplayEngine {
  // The sun is declared before the day because members are initialised in order and the setup
  // below takes its address.
  engine::DirectionalLight& sun = Make<engine::DirectionalLight>("Sun");
  DayNightCycleLighting& day = Make<DayNightCycleLighting>("Day", [this](DayNightCycleLighting& d) {
    d.directionalLight = &sun;
    d.directionalLightingColorThroughCycle.SetKeys(
        {{{1.0f, 0.5f, 0.2f, 1.0f}, 0.0f}, {{1.0f, 1.0f, 1.0f, 1.0f}, 0.5f}, {{0.8f, 0.2f, 0.3f, 1.0f}, 1.0f}}, {});
    // The light's intensity is the curve's value times 0.35, so this ramp from 0.2 to 1 takes the
    // light from 0.07 to 0.35.
    d.directionalLightIntensityThroughCycle = engine::Curve::Linear(0.0f, 0.2f, 1.0f, 1.0f);
    d.eulerAngleOfDirectionalLightOnSunRise = {0.0f, 0.0f, 0.0f};
    d.eulerAngleOfDirectionalLightOnSunSet = {180.0f, 0.0f, 0.0f};
  });
};

// Exact comparison works here because both sides come from the same keys or the same evaluation.
bool Same(Color a, Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// A 10 s day applies progress 0, 0.0033, ... every 0.033 s, about 304 steps, stopping just below 1,
// with the light's colour the gradient's and its intensity the curve's at each applied progress.
TEST(DayNightCycleLighting, ATenSecondDayStepsEvery33MillisecondsToJustBelowOne) {
  DayFixture f;
  f.day.StartDayLightTransition(10.0f);
  EXPECT_TRUE(f.day.IsDayLightTransitionAlreadyRunning());
  // Progress 0 is applied by the start call itself, before any frame, so it is recorded here; the
  // loop would miss it.
  std::vector<float> applied{f.day.LastAppliedProgress()};
  for (int frame = 0; frame < 60 * 12 && f.day.IsDayLightTransitionAlreadyRunning(); ++frame) {
    f.engine.RunFrame();
    const float p = f.day.LastAppliedProgress();
    // Frames come more often than the 0.033 s steps, so a frame that applied nothing new is
    // skipped.
    if (p != applied.back()) {
      applied.push_back(p);
      ASSERT_TRUE(Same(f.sun.color, f.day.directionalLightingColorThroughCycle.Evaluate(p))) << p;
      ASSERT_FLOAT_EQ(f.sun.intensity, 0.35f * f.day.directionalLightIntensityThroughCycle.Evaluate(p)) << p;
    }
  }
  EXPECT_FALSE(f.day.IsDayLightTransitionAlreadyRunning());
  ASSERT_GE(applied.size(), 300u);
  // Steps of 0.0033 fit 303 times below 1 (303 x 0.0033 = 0.9999), and with the one at 0 that
  // makes 304 values.
  EXPECT_NEAR(static_cast<double>(applied.size()), 304.0, 1.0);
  EXPECT_EQ(applied.front(), 0.0f);
  for (size_t i = 1; i < applied.size(); ++i) EXPECT_NEAR(applied[i] - applied[i - 1], 0.0033f, 1e-4f) << i;
  EXPECT_LT(applied.back(), 1.0f);
  EXPECT_GT(applied.back(), 1.0f - 0.0033f);
  // The last lighting stays; a new day can start.
  EXPECT_EQ(f.day.LastAppliedProgress(), applied.back());
  f.day.StartDayLightTransition(1.0f);
  EXPECT_TRUE(f.day.IsDayLightTransitionAlreadyRunning());
  EXPECT_EQ(f.day.LastAppliedProgress(), 0.0f);
}

TEST(DayNightCycleLighting, StartingWhileADayRunsLogsAndRestartsItsClockWithTheNewLength) {
  DayFixture f;
  f.day.StartDayLightTransition(10.0f);
  f.engine.RunFrames(60);
  const float before = f.day.LastAppliedProgress();
  EXPECT_GT(before, 0.05f);
  f.day.StartDayLightTransition(4.0f);
  EXPECT_TRUE(f.log.Contains(engine::LogLevel::Warning, "DayLight Transtion already running"));
  EXPECT_EQ(f.day.m_DayLength, 4.0f);
  // Three frames are 0.05 s, about 0.0125 of a 4 s day, so a value below 0.03 shows that the old
  // progress of more than 0.05 was dropped.
  f.engine.RunFrames(3);
  // One routine goes on, from the start of the new day.
  EXPECT_LT(f.day.LastAppliedProgress(), 0.03f);
  int frames = 0;
  while (f.day.IsDayLightTransitionAlreadyRunning() && frames < 600) {
    f.engine.RunFrame();
    ++frames;
  }
  EXPECT_NEAR(frames / 60.0, 4.0, 0.1);
}

// Angles blend as plain numbers, clamped to the day; the gradient and the curve take the progress
// as given.
TEST(DayNightCycleLighting, AnglesBlendClampedWhileColourAndIntensityTakeTheProgressAsGiven) {
  DayFixture f;
  f.day.DayLightTransitionAsLinearInterpolation(0.5f);
  const engine::Quat half = f.sun.Node().LocalRotation();
  const engine::Quat want = engine::Quat::Euler({90.0f, 0.0f, 0.0f});
  // A quaternion and its negative are the same rotation, so the absolute dot product is compared
  // with 1 and not the components.
  EXPECT_NEAR(std::abs(half.x * want.x + half.y * want.y + half.z * want.z + half.w * want.w), 1.0f, 1e-5f);
  EXPECT_TRUE(Same(f.sun.color, Color{1.0f, 1.0f, 1.0f, 1.0f}));

  // The curve runs on to 2 so that clamping would show: a clamped progress would give 0.35, not
  // 0.70.
  f.day.directionalLightIntensityThroughCycle = engine::Curve({{0.0f, 0.0f}, {2.0f, 2.0f}});
  f.day.DayLightTransitionAsLinearInterpolation(2.0f);
  const engine::Quat sunset = engine::Quat::Euler({180.0f, 0.0f, 0.0f});
  const engine::Quat at = f.sun.Node().LocalRotation();
  EXPECT_NEAR(std::abs(at.x * sunset.x + at.y * sunset.y + at.z * sunset.z + at.w * sunset.w), 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(f.sun.intensity, 0.35f * 2.0f);  // the curve at 2, not at 1
  EXPECT_FLOAT_EQ(f.day.GetDirectionalLightIntensityThroughDayCycle(1.0f), 0.35f);

  // The reset applies the start of the day: the first gradient key, and the replaced curve's value
  // at 0, which is 0 and no longer 0.2.
  f.day.ResetDayLightTransitionAsLinearInterpolation();
  EXPECT_TRUE(Same(f.sun.color, Color{1.0f, 0.5f, 0.2f, 1.0f}));
  EXPECT_FLOAT_EQ(f.sun.intensity, 0.0f);
}

TEST(DayNightCycleLighting, TheFirstInstanceOfTheSceneWinsAndTheInitialLightIsKept) {
  DayFixture f;
  f.sun.color = Color::Red();
  DayNightCycleLighting& second = f.Make<DayNightCycleLighting>("Second");
  // A later instance neither takes over Instance nor is destroyed, so both components go on
  // existing.
  EXPECT_EQ(DayNightCycleLighting::Instance.Get(), &f.day);
  EXPECT_FALSE(second.Object().IsDestroyPending());
  EXPECT_EQ(f.day.m_InitialDirectionalLightIntensity, 1.0f);
  EXPECT_EQ(f.day.m_GradientColorKeyForDirectionalLight.size(), 3u);
  // A day of no length runs no step.
  f.day.StartDayLightTransition(0.0f);
  f.engine.RunFrame();
  EXPECT_FALSE(f.day.IsDayLightTransitionAlreadyRunning());
  // The value -1 means that no progress has been applied yet, so a zero-length day must leave it
  // untouched.
  EXPECT_EQ(f.day.LastAppliedProgress(), -1.0f);
}

}  // namespace
}  // namespace com::orvane::gameplay
