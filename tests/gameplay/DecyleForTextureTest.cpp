#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "GameplayTestSupport.h"
#include "engine/random/Random.h"
#include "engine/render/Texture.h"
#include "gameplay/DecyleForTexture.h"
#include "gameplay/DecyleTexturesContainer.h"

namespace com::orvane::gameplay {
namespace {

using engine::Color;
using engine::Texture;
using engine::Vec2;

constexpr Color kWall{0.2f, 0.2f, 0.2f, 1.0f};
constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};

bool Same(Color a, Color b, float tolerance = 1.5f / 255.0f) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
         std::abs(a.a - b.a) <= tolerance;
}

Color Blend(Color c, float saturation, float t) {
  const Color light{c.r + (1 - c.r) * saturation, c.g + (1 - c.g) * saturation, c.b + (1 - c.b) * saturation, c.a};
  return {c.r + (light.r - c.r) * t, c.g + (light.g - c.g) * t, c.b + (light.b - c.b) * t, c.a};
}

struct DecalFixture : test::GameplayEngine {
  DecyleTexturesContainer container;
  DecyleForTexture& painter = Make<DecyleForTexture>("Painter", [this](DecyleForTexture& p) {
    p.decyleTextureContainer = &container;
  });

  DecyleTextureInfo Prepare(const Texture& texture, DecyleShape shape, float area, float spread = 1.0f,
                            float density = 0.0f, uint64_t seed = 7) {
    engine::Random random(seed);
    DecyleTextureInfo out;
    EXPECT_TRUE(DecyleForTexture::PrepareGrid(texture, shape, area, spread, density, random, out));
    return out;
  }
};

// 500 x 500 at the default area: a 20 x 20 grid of 25-pixel cells, every pixel in exactly the
// cell under it, with the three size lines logged.
TEST(DecyleForTexture, SquarePreparationOf500By500GivesA20By20GridCoveringEveryPixelOnce) {
  DecalFixture f;
  Texture wall(500, 500, kWall);
  ASSERT_TRUE(f.painter.ProcessTextureForDecyle(&wall));
  EXPECT_TRUE(f.log.Contains(engine::LogLevel::Info, "(Width, Height) : (500,500)"));
  EXPECT_TRUE(f.log.Contains(engine::LogLevel::Info, "(Horizontal, Vertical) : (20,20)"));
  EXPECT_TRUE(f.log.Contains(engine::LogLevel::Info, "(PixelOnHorizontal, PixelOnVertical) : (25,25)"));
  ASSERT_EQ(f.container.Count(), 1);
  const DecyleTextureInfo& e = f.container.decyleTextureInfo[0];
  EXPECT_EQ(e.texture2D.Get(), &wall);
  EXPECT_EQ(e.numberOfVerticalPixelGroup, 20);
  EXPECT_EQ(e.numberOfHorizontalPixelGroup, 20);
  EXPECT_EQ(e.numberOfPixelGroupInfo, 400);
  EXPECT_EQ(e.pixelGroupInfo[21].pixelGroupPosition, (engine::Vec2Int{37, 37}));
  EXPECT_EQ(e.pixelGroupInfo[20 * 3 + 1].pixelGroupPosition, (engine::Vec2Int{37, 87}));  // row 3, column 1
  std::vector<int> seen(500 * 500, 0);
  for (size_t k = 0; k < e.pixelGroupInfo.size(); ++k) {
    const PixelGroupInfo& g = e.pixelGroupInfo[k];
    ASSERT_EQ(g.numberOfPixelsInThisGroup, 625);
    for (const PixelInfo& p : g.pixelInfo) {
      EXPECT_EQ(p.colorSaturation, 1.0f);
      EXPECT_EQ(static_cast<size_t>((p.pixelPosition.y / 25) * 20 + p.pixelPosition.x / 25), k);
      ++seen[static_cast<size_t>(p.pixelPosition.y * 500 + p.pixelPosition.x)];
    }
  }
  for (int n : seen) ASSERT_EQ(n, 1);
}

// The square cell is painted whole in the lighter colour; nothing outside it changes.
TEST(DecyleForTexture, SquareDecalPaintsItsWholeCellInTheLighterColour) {
  DecalFixture f;
  Texture wall(500, 500, kWall);
  ASSERT_TRUE(f.painter.ProcessTextureForDecyle(&wall, DecyleShape::square));
  f.painter.colorSaturation = 0.5f;
  Texture canvas(500, 500, kWall);
  EXPECT_EQ(f.painter.GetDecyleTexture(0, &canvas, {0.51f, 0.11f}, kRed), &canvas);
  // Column 10, row 2: pixels 250..274 across, 50..74 up.
  const Color light{1.0f, 0.5f, 0.5f, 1.0f};
  for (int y = 40; y < 85; ++y) {
    for (int x = 240; x < 285; ++x) {
      const bool inside = x >= 250 && x < 275 && y >= 50 && y < 75;
      ASSERT_TRUE(Same(canvas.GetPixel(x, y), inside ? light : kWall)) << x << ", " << y;
    }
  }
}

// The circle paints the pure colour at the centre, halfway to the lighter colour at the corners;
// cells overlap; with a rim, speckles beyond the inner radius carry weights from 1 / spread to 1.
TEST(DecyleForTexture, CircleFadesFromItsCentreToItsCornersAndSpecklesItsRim) {
  DecalFixture f;
  Texture small(40, 40, kWall);
  const DecyleTextureInfo plain = f.Prepare(small, DecyleShape::circle, 0.25f);  // 4 x 4 cells of 10 pixels
  ASSERT_EQ(plain.numberOfPixelGroupInfo, 16);
  const float inner = std::sqrt(50.0f);
  const PixelGroupInfo& cell = plain.pixelGroupInfo[5];  // row 1, column 1: centre (15, 15)
  EXPECT_EQ(cell.pixelGroupPosition, (engine::Vec2Int{15, 15}));
  for (const PixelInfo& p : cell.pixelInfo) {
    const float d = std::hypot(static_cast<float>(p.pixelPosition.x - 15), static_cast<float>(p.pixelPosition.y - 15));
    ASSERT_LE(d, inner);
    EXPECT_FLOAT_EQ(p.colorSaturation, d / inner * 0.5f);
  }
  EXPECT_EQ(cell.numberOfPixelsInThisGroup, static_cast<int>(cell.pixelInfo.size()));

  Texture canvas(40, 40, kWall);
  ASSERT_TRUE(DecyleForTexture::PaintDecal(plain, canvas, {0.3f, 0.3f}, kRed, 0.5f));
  EXPECT_TRUE(Same(canvas.GetPixel(15, 15), kRed));
  EXPECT_TRUE(Same(canvas.GetPixel(20, 20), Blend(kRed, 0.5f, 0.5f)));  // the cell's corner: d = inner
  EXPECT_TRUE(Same(canvas.GetPixel(23, 15), kWall));                   // just outside the circle

  // Spread 2: with density 1 every pixel within twice the radius, with density 0 none past it,
  // and in between some.
  auto rim = [&](float density) {
    const DecyleTextureInfo e = f.Prepare(small, DecyleShape::circle, 0.25f, 2.0f, density);
    int n = 0;
    for (const PixelInfo& p : e.pixelGroupInfo[5].pixelInfo) {
      const float d = std::hypot(static_cast<float>(p.pixelPosition.x - 15), static_cast<float>(p.pixelPosition.y - 15));
      if (d <= inner) continue;
      ++n;
      EXPECT_LE(d, 2.0f * inner);
      EXPECT_FLOAT_EQ(p.colorSaturation, d / (2.0f * inner));
      EXPECT_GE(p.colorSaturation, 0.5f);
    }
    return n;
  };
  const int all = rim(1.0f);
  const int some = rim(0.3f);
  EXPECT_EQ(rim(0.0f), 0);
  EXPECT_GT(all, 300);
  EXPECT_GT(some, all / 10);
  EXPECT_LT(some, all / 2);
}

// A side the cells do not divide leaves a strip: its pixels join the edge cells, so every pixel
// is painted by exactly one square cell and no index leaves the grid.
TEST(DecyleForTexture, StripPastTheLastWholeCellJoinsTheEdgeCells) {
  DecalFixture f;
  Texture odd(53, 47, kWall);
  const DecyleTextureInfo e = f.Prepare(odd, DecyleShape::square, 0.25f);
  ASSERT_EQ(e.numberOfHorizontalPixelGroup, 4);
  ASSERT_EQ(e.numberOfVerticalPixelGroup, 4);
  std::vector<int> seen(53 * 47, 0);
  for (const PixelGroupInfo& g : e.pixelGroupInfo) {
    for (const PixelInfo& p : g.pixelInfo) ++seen[static_cast<size_t>(p.pixelPosition.y * 53 + p.pixelPosition.x)];
  }
  for (int n : seen) ASSERT_EQ(n, 1);
  EXPECT_EQ(e.pixelGroupInfo[15].numberOfPixelsInThisGroup, (53 - 39) * (47 - 33));  // the top-right cell
}

// Areas that would divide by a zero cell size, or read past the grid, are refused with a log and
// store nothing.
TEST(DecyleForTexture, UnusableAreasAreRefusedWithALog) {
  struct Case {
    const char* what;
    int side;
    float area;
    const char* logged;
  };
  const Case cases[] = {
      {"zero area", 100, 0.0f, "Invalid pixel group area"},
      {"negative area", 100, -0.2f, "Invalid pixel group area"},
      {"not a number", 100, std::numeric_limits<float>::quiet_NaN(), "Invalid pixel group area"},
      {"cells under a pixel", 10, 0.05f, "gives cells under one pixel"},
      {"tiny area", 500, 1e-30f, "gives cells under one pixel"},
      {"empty texture", 0, 0.05f, "the texture has no pixels"},
  };
  for (const Case& c : cases) {
    DecalFixture f;
    Texture t(c.side, c.side, kWall);
    EXPECT_FALSE(f.painter.ProcessTextureForDecyle(&t, DecyleShape::square, true, c.area)) << c.what;
    EXPECT_FALSE(f.painter.ProcessTextureForDecyle(&t, DecyleShape::circle, true, c.area)) << c.what;
    EXPECT_EQ(f.container.Count(), 0) << c.what;
    EXPECT_TRUE(f.log.Contains(engine::LogLevel::Error, c.logged)) << c.what;
  }
}

// -1 takes the default fields, whatever else takes its value; the effective values are kept.
TEST(DecyleForTexture, MinusOneArgumentsTakeTheDefaults) {
  DecalFixture f;
  f.painter.defaultPixelGroupArea = 0.5f;
  f.painter.defaultDecyleShape = DecyleShape::circle;
  Texture t(20, 20, kWall);
  ASSERT_TRUE(f.painter.ProcessTextureForDecyle(&t, false));
  EXPECT_EQ(f.painter.m_DecyleShape, DecyleShape::circle);
  EXPECT_EQ(f.painter.m_PixelGroupArea, 0.5f);
  EXPECT_EQ(f.painter.m_PixelSpreadArea, 1.0f);
  ASSERT_EQ(f.container.Count(), 1);  // stored even when not asked to
  EXPECT_EQ(f.container.decyleTextureInfo[0].numberOfPixelGroupInfo, 4);
}

// Positions on or past the edges take the edge cells; a position that is not a number, an index
// outside the container and an entry whose counts disagree are refused; writes stay inside a
// smaller texture.
TEST(DecyleForTexture, PaintingClampsPositionsAndRefusesWhatWouldReadPastTheGrid) {
  DecalFixture f;
  Texture wall(100, 100, kWall);
  ASSERT_TRUE(f.painter.ProcessTextureForDecyle(&wall, DecyleShape::square, true, 0.25f));
  const DecyleTextureInfo& e = f.container.decyleTextureInfo[0];
  struct Case {
    Vec2 at;
    int cell;
  };
  for (const Case& c : {Case{{1.0f, 1.0f}, 15}, Case{{1.0f, 0.0f}, 3}, Case{{0.0f, 1.0f}, 12}, Case{{-3.0f, 0.5f}, 8},
                        Case{{0.99f, 5e9f}, 15}, Case{{0.5f, 0.5f}, 10}}) {
    EXPECT_EQ(DecyleForTexture::CellIndex(e, c.at), c.cell) << c.at.x << ", " << c.at.y;
  }
  Texture canvas(100, 100, kWall);
  f.painter.GetDecyleTexture(0, &canvas, {1.0f, 1.0f}, kRed);
  EXPECT_FALSE(Same(canvas.GetPixel(99, 99), kWall));

  const uint64_t before = canvas.Version();
  f.painter.GetDecyleTexture(0, &canvas, {std::numeric_limits<float>::quiet_NaN(), 0.5f}, kRed);
  EXPECT_TRUE(f.log.Contains(engine::LogLevel::Error, "the decal position is not a number"));
  f.painter.GetDecyleTexture(1, &canvas, {0.5f, 0.5f}, kRed);
  f.painter.GetDecyleTexture(-1, &canvas, {0.5f, 0.5f}, kRed);
  EXPECT_TRUE(f.log.Contains(engine::LogLevel::Error, "Invalid decyle texture index : 1"));
  EXPECT_TRUE(f.log.Contains(engine::LogLevel::Error, "Invalid decyle texture index : -1"));
  DecyleTextureInfo broken = e;
  broken.numberOfHorizontalPixelGroup = 5;  // would index past the cells
  EXPECT_FALSE(DecyleForTexture::PaintDecal(broken, canvas, {0.9f, 0.9f}, kRed, 0.5f));
  broken = e;
  broken.pixelGroupInfo.pop_back();
  EXPECT_FALSE(DecyleForTexture::PaintDecal(broken, canvas, {0.9f, 0.9f}, kRed, 0.5f));
  EXPECT_EQ(canvas.Version(), before);

  // A cell that claims more pixels than it lists paints the ones it has.
  broken = e;
  broken.pixelGroupInfo[0].numberOfPixelsInThisGroup = 1'000'000;
  EXPECT_TRUE(DecyleForTexture::PaintDecal(broken, canvas, {0.0f, 0.0f}, kRed, 0.5f));
  // The entry of a 100 x 100 texture on a 30 x 30 one: only the pixels inside change.
  Texture smaller(30, 30, kWall);
  EXPECT_TRUE(DecyleForTexture::PaintDecal(e, smaller, {0.3f, 0.3f}, kRed, 0.5f));
  EXPECT_FALSE(Same(smaller.GetPixel(29, 29), kWall));
}

// A texture already stored keeps its entry unless overriding is allowed.
TEST(DecyleForTexture, PreparingAStoredTextureAgainReplacesItOnlyWhenAllowed) {
  DecalFixture f;
  Texture wall(40, 40, kWall);
  Texture other(40, 40, kWall);
  ASSERT_TRUE(f.painter.ProcessTextureForDecyle(&wall, DecyleShape::square, true, 0.5f));
  ASSERT_TRUE(f.painter.ProcessTextureForDecyle(&wall, DecyleShape::square, true, 0.25f));
  ASSERT_EQ(f.container.Count(), 1);
  EXPECT_EQ(f.container.decyleTextureInfo[0].numberOfPixelGroupInfo, 4);
  f.painter.IsOverrideAllow = true;
  ASSERT_TRUE(f.painter.ProcessTextureForDecyle(&wall, DecyleShape::square, true, 0.25f));
  ASSERT_EQ(f.container.Count(), 1);
  EXPECT_EQ(f.container.decyleTextureInfo[0].numberOfPixelGroupInfo, 16);
  // A texture of the same size is another key.
  ASSERT_TRUE(f.painter.ProcessTextureForDecyle(&other, DecyleShape::square, true, 0.5f));
  EXPECT_EQ(f.container.Count(), 2);
}

}  // namespace
}  // namespace com::orvane::gameplay
