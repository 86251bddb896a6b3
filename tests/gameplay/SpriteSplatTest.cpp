#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "PaintShowcaseRun.h"
#include "engine/device/Vibration.h"
#include "engine/object/SceneNode.h"
#include "engine/random/Random.h"
#include "gameplay/DecyleUsingSpriteMaskController.h"
#include "gameplay/HapticFeedbackController.h"
#include "gameplay/PreLoadedPrefab.h"
#include "gameplay/SpriteSplatter.h"

namespace com::orvane::gameplay {
namespace {

using engine::Color;
using engine::Vec3;

struct SplatRun : test::PaintShowcaseRun {
  DecyleUsingSpriteMaskController& splats = *DecyleUsingSpriteMaskController::Instance;
  PreLoadedPrefab& pool = Find<PreLoadedPrefab>("SplatPool");

  size_t Vibrations() { return engine::Vibration::Of(engine).RequestCount(); }
  SpriteSplatter* Place(Vec3 at = {1.1f, -0.6f, -0.01f}, Color c = Color::Red(), int order = -1) {
    return splats.CreateSplatter(at, c, order);
  }
};

TEST(SpriteSplats, DisabledSplattingPlacesNothingAndAsksNoHaptic) {
  SplatRun run;
  ASSERT_TRUE(run.splats.IsSpriteSplattingEnabled());  // the showcase enables it on its first frame
  run.splats.DisableSpriteSplatting();
  run.splats.CreateSplatterWithColor({1.1f, -0.6f, 0.0f}, Color::Red());
  run.splats.CreateSplatterWtthGradient({1.1f, -0.6f, 0.0f});
  EXPECT_TRUE(run.splats.m_ActiveSplatter.empty());
  EXPECT_EQ(run.pool.ActiveCount(), 0);
  EXPECT_EQ(run.Vibrations(), 0u);
}

// A placed splat stands at the position, turned and sized within the variation, coloured, shown
// with its appear trigger, and asks for one tap vibration; the random numbers go colour, turn,
// size, pool draw.
TEST(SpriteSplats, APlacedSplatIsTurnedSizedColouredAndTapsTheHaptics) {
  SplatRun run;
  const uint64_t seed = 99;
  engine::CurrentRandom().Seed(seed);
  engine::Random expect(seed);
  run.splats.CreateSplatterWtthGradient({1.0f, -0.5f, -0.01f});
  ASSERT_EQ(run.splats.m_ActiveSplatter.size(), 1u);
  SpriteSplatter& s = *run.splats.m_ActiveSplatter[0];
  const Color colour = run.splats.defaultSplatGradient.Evaluate(expect.Value());
  const float turn = expect.Range(0.0f, run.splats.rotationVarient);
  const float shrink = expect.Range(1.0f - run.splats.scaleVarient, 1.0f);
  EXPECT_EQ(s.spriteRendererReference->color.r, colour.r);
  EXPECT_EQ(s.spriteRendererReference->color.g, colour.g);
  EXPECT_EQ(s.Node().Position().x, 1.0f);
  EXPECT_NEAR(s.Node().Position().y, -0.5f, 1e-6f);
  EXPECT_FLOAT_EQ(s.Node().LocalScale().x, run.splats.splatSize * shrink);
  const engine::Quat want = engine::Quat::Euler({0.0f, 0.0f, turn * 360.0f});
  const engine::Quat got = s.Node().Rotation();
  EXPECT_NEAR(std::abs(want.x * got.x + want.y * got.y + want.z * got.z + want.w * got.w), 1.0f, 1e-5f);
  EXPECT_TRUE(s.animatorReference->GetTrigger("APPEAR"));
  EXPECT_EQ(run.Vibrations(), 1u);

  // No variation: no turn, the base size.
  run.splats.rotationVarient = 0.0f;
  run.splats.scaleVarient = 0.0f;
  for (int i = 0; i < 3; ++i) {
    SpriteSplatter* plain = run.Place();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->Node().EulerAngles().z, 0.0f);
    EXPECT_EQ(plain->Node().LocalScale().x, run.splats.splatSize);
  }
}

TEST(SpriteSplats, ASortingOrderOfMinusOneKeepsTheRenderersOwn) {
  SplatRun run;
  SpriteSplatter* kept = run.Place({1.1f, -0.6f, -0.01f}, Color::Blue(), -1);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->spriteRendererReference->sortingOrder, 2);
  SpriteSplatter* set = run.Place({1.1f, -0.6f, -0.01f}, Color::Blue(), 7);
  EXPECT_EQ(set->spriteRendererReference->sortingOrder, 7);
}

// Three splats leave over three consecutive frames, oldest first; each goes back to the pool once
// its disappear animation has run, and leaves the active list.
TEST(SpriteSplats, HidingTakesOneSplatAFrameOldestFirstAndGivesThemBackAfterTheirAnimation) {
  SplatRun run;
  std::vector<SpriteSplatter*> placed;
  for (int i = 0; i < 3; ++i) placed.push_back(run.Place());
  run.engine.RunFrames(30);  // shown
  const int freeBefore = run.pool.FreeCount(0);
  run.splats.HideAllSplat();
  for (int frame = 0; frame < 3; ++frame) {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(placed[i]->IsHiding(), i <= frame) << "frame " << frame << " splat " << i;
    run.engine.RunFrame();
  }
  EXPECT_EQ(run.splats.m_ActiveSplatter.size(), 3u);  // still leaving
  int frames = 0;
  while (!run.splats.m_ActiveSplatter.empty() && frames < 120) {
    run.engine.RunFrame();
    ++frames;
  }
  EXPECT_TRUE(run.splats.m_ActiveSplatter.empty());
  EXPECT_GT(frames, 5);  // the animation ran first
  EXPECT_EQ(run.pool.FreeCount(0), freeBefore + 3);
  for (SpriteSplatter* s : placed) EXPECT_FALSE(s->Object().ActiveSelf());
  // The pool hands its copies out again.
  SpriteSplatter* again = run.Place();
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->Object().ActiveSelf());
  EXPECT_EQ(run.pool.FreeCount(0), freeBefore + 2);
}

// Enabling again starts a fresh list: hidden splats go back at once, shown ones stay in place.
TEST(SpriteSplats, EnablingAgainGivesBackHiddenSplatsAndLeavesShownOnes) {
  SplatRun run;
  SpriteSplatter* shown = run.Place();
  SpriteSplatter* hidden = run.Place();
  hidden->HideSplat();
  run.splats.EnableSpriteSplatting(nullptr);
  EXPECT_TRUE(run.splats.m_ActiveSplatter.empty());
  EXPECT_FALSE(hidden->Object().ActiveSelf());
  EXPECT_TRUE(shown->Object().ActiveSelf());
  EXPECT_EQ(run.pool.ActiveCount(), 1);
}

// What a splat request finds missing: before the first enable the list is empty; a pool that gives
// nothing places nothing; without a haptic controller the tap is skipped with one line.
TEST(SpriteSplats, MissingPiecesPlaceNothingOrSkipWithALogLine) {
  {
    test::GameplayEngine bare;
    DecyleUsingSpriteMaskController& lone = bare.Make<DecyleUsingSpriteMaskController>("Splats");
    lone.HideAllSplat();
    bare.engine.RunFrames(2);
    EXPECT_TRUE(lone.m_ActiveSplatter.empty());
    lone.EnableSpriteSplatting(nullptr);
    EXPECT_EQ(lone.CreateSplatter({0, 0, 0}, Color::Red()), nullptr);
    EXPECT_TRUE(bare.log.Contains(engine::LogLevel::Warning, "the splat pool gave no splat"));
  }

  SplatRun run;
  run.engine.Destroy(HapticFeedbackController::Instance->Object());
  run.engine.RunFrame();
  ASSERT_EQ(HapticFeedbackController::Instance.Get(), nullptr);
  run.log.Clear();
  ASSERT_NE(run.Place(), nullptr);
  EXPECT_EQ(run.log.Count("no haptic feedback controller, the splat's tap is skipped"), 1);
  // A pool whose copies are all destroyed and whose template is gone gives nothing.
  run.pool.prefabInfoReferences[0].prefabReference = nullptr;
  for (int i = 0; i < 20 && run.Place(); ++i) {
  }
  const size_t placed = run.splats.m_ActiveSplatter.size();
  EXPECT_EQ(run.Place(), nullptr);
  EXPECT_EQ(run.splats.m_ActiveSplatter.size(), placed);
}

TEST(SpriteSplats, DistanceFromTheBackgroundIsAShareOfHalfItsDiagonal) {
  SplatRun run;
  // The board is scaled 2 x 2: half its diagonal is sqrt(2).
  EXPECT_FLOAT_EQ(run.splats.m_MaxDistance, std::sqrt(8.0f) * 0.5f);
  EXPECT_EQ(run.splats.m_MaxBoundary.x, 2.0f);
  const float d = run.splats.m_MaxDistance;
  EXPECT_NEAR(run.splats.GetDistanceFromTarget({1.1f + d * 0.6f, -0.6f + d * 0.8f}), 1.0f, 1e-5f);
  EXPECT_NEAR(run.splats.GetDistanceFromTarget({1.1f, -0.6f}), 0.0f, 1e-6f);
}

}  // namespace
}  // namespace com::orvane::gameplay
