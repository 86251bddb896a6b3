#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "PaintShowcaseRun.h"
#include "engine/asset/AssetDatabase.h"
#include "engine/object/SceneNode.h"
#include "engine/render/DirectionalLight.h"
#include "engine/ui/UILabel.h"
#include "gameplay/DayNightCycleLighting.h"
#include "gameplay/DecylerController.h"
#include "gameplay/DecyleUsingSpriteMaskController.h"
#include "gameplay/PreLoadedPrefab.h"

namespace com::orvane::gameplay {
namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;

// The world point over the centre of pixel (x, y) of a wall's square picture of `side` pixels.
Vec3 OverPixel(const DecylerController& wall, int side, int x, int y) {
  const Vec3 centre = wall.Node().Position();
  const Vec3 size = wall.Node().LossyScale();
  const float s = static_cast<float>(side);
  return {centre.x + ((x + 0.5f) / s - 0.5f) * size.x, centre.y + ((y + 0.5f) / s - 0.5f) * size.y, centre.z};
}

bool Same(Color a, Color b, float tolerance = 2.0f / 255.0f) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// Touch painting: the finger on the brick wall paints the square cell under it in the lighter
// decal colour, once while it rests there; on the tiles a soft circle whose centre has the pure
// colour. The shared pictures stay as they were.
TEST(ShowcasePaint, TheFingerPaintsTheCellUnderItOnBothWalls) {
  test::PaintShowcaseRun run;
  DecylerController& square = run.Find<DecylerController>("SquareWall");
  DecylerController& circle = run.Find<DecylerController>("CircleWall");
  EXPECT_EQ(square.PaintedTexture(), nullptr);
  // A 25-pixel cell of the 500 x 500 wall: column 7, row 12 (pixels 175..199, 300..324).
  run.Touch(run.ScreenOf(OverPixel(square, 500, 187, 312)), 20);
  ASSERT_NE(square.PaintedTexture(), nullptr);
  EXPECT_EQ(square.DecalsPainted(), 1);  // resting on one cell paints it once
  const engine::Texture& wall = *square.PaintedTexture();
  const engine::Texture& original = *engine::AssetDatabase::Instance().Get<engine::Texture>("textures/paint-wall");
  const Color painted = wall.GetPixel(187, 312);
  EXPECT_FALSE(Same(painted, original.GetPixel(187, 312)));
  for (int y = 295; y < 330; ++y) {
    for (int x = 170; x < 205; ++x) {
      const bool inside = x >= 175 && x < 200 && y >= 300 && y < 325;
      ASSERT_TRUE(Same(wall.GetPixel(x, y), inside ? painted : original.GetPixel(x, y))) << x << ", " << y;
    }
  }
  // The lighter colour is halfway to white.
  EXPECT_GE(painted.r, 0.49f);
  EXPECT_GE(painted.g, 0.49f);
  EXPECT_GE(painted.b, 0.49f);

  // The tiles' cell (2, 2) has its centre at pixel (50, 50); its corner at the inner radius is
  // halfway to the lighter colour, which is halfway to white.
  ASSERT_EQ(circle.PaintedTexture(), nullptr);
  run.Touch(run.ScreenOf(OverPixel(circle, 160, 50, 50)));
  ASSERT_NE(circle.PaintedTexture(), nullptr);
  const engine::Texture& tiles = *circle.PaintedTexture();
  const Color centre = tiles.GetPixel(50, 50);
  const Color corner = tiles.GetPixel(60, 60);
  const Color expected{centre.r + (1 - centre.r) * 0.25f, centre.g + (1 - centre.g) * 0.25f,
                       centre.b + (1 - centre.b) * 0.25f, 1.0f};
  EXPECT_TRUE(Same(corner, expected)) << corner.r << " " << corner.g << " " << corner.b;
  EXPECT_EQ(circle.DecalsPainted(), 1);

  // A drag across the wall paints a trail of cells.
  const uint64_t now = run.engine.GetTime().FrameCount();
  run.touches.Drag(now + 1, 30, run.ScreenOf({-1.5f, 2.35f, 0}), run.ScreenOf({1.5f, 2.35f, 0})).Release(now + 32);
  run.engine.RunFrames(34);
  EXPECT_GE(square.DecalsPainted(), 1 + 15);
  EXPECT_NE(run.Find<engine::UILabel>("statusText").text.find("Decals " + std::to_string(square.DecalsPainted()) +
                                                                 " square, 1 round"),
            std::string::npos)
      << run.Find<engine::UILabel>("statusText").text;
}

// The card takes splats from its button and from a tap on it; the hide button sends them back to
// their pool after their disappear animation.
TEST(ShowcasePaint, SplatsAppearFromTheButtonAndTapsAndLeaveWhenHidden) {
  test::PaintShowcaseRun run;
  DecyleUsingSpriteMaskController& splats = *DecyleUsingSpriteMaskController::Instance;
  PreLoadedPrefab& pool = run.Find<PreLoadedPrefab>("SplatPool");
  run.Tap("splat");
  EXPECT_EQ(splats.m_ActiveSplatter.size(), 3u);
  run.Touch(run.ScreenOf({1.3f, -0.4f, 0.0f}), 2);
  ASSERT_EQ(splats.m_ActiveSplatter.size(), 4u);
  EXPECT_NEAR(splats.m_ActiveSplatter[3]->Node().Position().x, 1.3f, 0.01f);
  // A tap beside the card places none.
  run.Touch(run.ScreenOf({-1.9f, -4.0f, 0.0f}), 2);
  EXPECT_EQ(splats.m_ActiveSplatter.size(), 4u);
  run.engine.RunFrames(30);
  EXPECT_NE(run.Find<engine::UILabel>("statusText").text.find("Splats 4 (0 leaving)"), std::string::npos);
  run.Tap("hideSplats");
  run.engine.RunFrames(60);
  EXPECT_TRUE(splats.m_ActiveSplatter.empty());
  EXPECT_EQ(pool.ActiveCount(), 0);
}

// The day button runs 10 s of light from sunrise to just before sunset; the noon and sunset
// buttons show those moments at once.
TEST(ShowcasePaint, ADayRunsFromSunriseToSunsetAndItsMomentsShowAtOnce) {
  test::PaintShowcaseRun run;
  DayNightCycleLighting& day = *DayNightCycleLighting::Instance;
  engine::DirectionalLight& sun = run.Find<engine::DirectionalLight>("Sun");
  EXPECT_EQ(day.LastAppliedProgress(), 0.0f);
  run.Tap("startDay");
  EXPECT_TRUE(day.IsDayLightTransitionAlreadyRunning());
  run.engine.RunFrames(300);
  EXPECT_NEAR(day.LastAppliedProgress(), 0.5f, 0.02f);
  EXPECT_TRUE(Same(sun.color, day.directionalLightingColorThroughCycle.Evaluate(day.LastAppliedProgress()), 0.0f));
  run.engine.RunFrames(320);
  EXPECT_FALSE(day.IsDayLightTransitionAlreadyRunning());
  EXPECT_GT(day.LastAppliedProgress(), 0.99f);
  run.Tap("noon");
  EXPECT_TRUE(Same(sun.color, Color::White(), 0.0f));
  EXPECT_FLOAT_EQ(sun.intensity, 1.0f);
  EXPECT_NEAR(sun.Node().LocalEulerAngles().y, 0.0f, 1e-3f);
  run.Tap("sunset");
  EXPECT_TRUE(Same(sun.color, Color{0xFF / 255.0f, 0x4A / 255.0f, 0x2A / 255.0f, 1.0f}, 1e-6f));
  EXPECT_NEAR(sun.Node().LocalEulerAngles().y, 60.0f, 1e-3f);
}

}  // namespace
}  // namespace com::orvane::gameplay
