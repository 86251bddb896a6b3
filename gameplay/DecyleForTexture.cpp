/*
 * Prepares decal grids from a texture's size and paints single cells of them later.
 * ProcessTextureForDecyle fills in defaults, lets PrepareGrid compute the cells and passes the
 * result to the container. GetDecyleTexture fetches an entry from that container by index, and
 * PaintDecal uses CellIndex to choose the cell whose pixels it writes. Both halves rely on the
 * same row-major cell order, and the static methods work without a component or container.
 */
#include "gameplay/DecyleForTexture.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::gameplay {

namespace {

const engine::RegisterComponent<DecyleForTexture> kDecyleForTextureType{"DecyleForTexture", [](auto& t) {
  t.Field("IsOverrideAllow", &DecyleForTexture::IsOverrideAllow, "a new preparation of a stored texture replaces it");
  t.Field("decyleTextureContainer", &DecyleForTexture::decyleTextureContainer, "where prepared decal grids are stored and read");
  t.Field("defaultDecyleShape", &DecyleForTexture::defaultDecyleShape, "footprint of a painted cell: square or circle");
  t.Field("defaultPixelGroupArea", &DecyleForTexture::defaultPixelGroupArea, "cell size as a share of the texture side (0..1)");
  t.Field("defaultPixelSpreadArea", &DecyleForTexture::defaultPixelSpreadArea,
          "outer radius of the circle's speckled rim, times the inner radius (1..3)");
  t.Field("defaultPixelDensityOnSpreadingArea", &DecyleForTexture::defaultPixelDensityOnSpreadingArea,
          "chance that a rim pixel is painted (0..1)");
  t.Field("colorSaturation", &DecyleForTexture::colorSaturation, "how far the lighter decal colour moves to white (0.5..1)");
  t.Field("decyleTextures", &DecyleForTexture::decyleTextures, "the textures meant for preparation");
}};

// Only exactly -1 means "use the default". Another negative value passes through, so an area of
// -0.5 reaches PrepareGrid and is refused there.
float Or(float value, float fallback) { return value == -1.0f ? fallback : value; }

// Rows or columns of a grid over `side` pixels, as float arithmetic gives them; 0 when the cells
// would be under one pixel (or the area is not usable).
int GroupsAlong(int side, float area) {
  // Rounding up makes cells no larger than asked for: a side of 100 with an area of 0.3 gives 100
  // / 30 = 3.33, so 4 groups of 25 pixels. An area above 1 gives a single group.
  const float n = std::ceil(static_cast<float>(side) / (area * static_cast<float>(side)));
  // The negated comparison also catches NaN, and the upper limit catches infinity before the cast
  // to int. Since the result never exceeds the side, the cell size that PrepareGrid gets by
  // integer division is at least 1.
  if (!(n >= 1.0f) || n > static_cast<float>(side)) return 0;
  return static_cast<int>(n);
}

}  // namespace

bool DecyleForTexture::ProcessTextureForDecyle(engine::Texture* t_Texture2D, bool t_StoreToDatabase,
                                               float t_PixelGroupArea, float t_PixelSpreadArea,
                                               float t_PixelDensityOnSpreadingArea) {
  // The arguments go on unresolved, so -1 is handled in one place, the other overload.
  return ProcessTextureForDecyle(t_Texture2D, defaultDecyleShape, t_StoreToDatabase, t_PixelGroupArea, t_PixelSpreadArea,
                                 t_PixelDensityOnSpreadingArea);
}

bool DecyleForTexture::ProcessTextureForDecyle(engine::Texture* t_Texture2D, DecyleShape t_DecyleShape,
                                               bool /*t_StoreToDatabase*/, float t_PixelGroupArea,
                                               float t_PixelSpreadArea, float t_PixelDensityOnSpreadingArea) {
  // These members are set before any check, so a refused request also leaves its values in them.
  m_DecyleShape = t_DecyleShape;
  m_PixelGroupArea = Or(t_PixelGroupArea, defaultPixelGroupArea);
  m_PixelSpreadArea = Or(t_PixelSpreadArea, defaultPixelSpreadArea);
  m_PixelDensityOnSpreadingArea = Or(t_PixelDensityOnSpreadingArea, defaultPixelDensityOnSpreadingArea);
  if (!t_Texture2D) {
    engine::Log::Error("DecyleForTexture: no texture to prepare");
    return false;
  }
  DecyleTextureInfo result;
  if (!PrepareGrid(*t_Texture2D, m_DecyleShape, m_PixelGroupArea, m_PixelSpreadArea, m_PixelDensityOnSpreadingArea,
                   engine::CurrentRandom(), result)) {
    return false;
  }
  if (!decyleTextureContainer) {
    engine::Log::Error("DecyleForTexture: no container to store the prepared texture in");
    return false;
  }
  // PrepareGrid does not fill in the texture. It must be set before storing, because the container
  // recognises an entry by this reference.
  result.texture2D = t_Texture2D;
  // If the texture already has an entry and overriding is off, the container keeps the old one and
  // the new grid is dropped; the method still returns true.
  decyleTextureContainer->AddDecyleTextureInfo(t_Texture2D, std::move(result), IsOverrideAllow);
  return true;
}

bool DecyleForTexture::PrepareGrid(const engine::Texture& texture, DecyleShape shape, float area, float spread,
                                   float density, engine::Random& random, DecyleTextureInfo& out) {
  const int w = texture.Width();
  const int h = texture.Height();
  if (w <= 0 || h <= 0) {
    engine::Log::Error("DecyleForTexture: the texture has no pixels");
    return false;
  }
  // Written as a negation so that NaN is refused too.
  if (!(area > 0.0f)) {
    engine::Log::Error("Invalid pixel group area : " + std::to_string(area));
    return false;
  }
  const int nV = GroupsAlong(h, area);
  const int nH = GroupsAlong(w, area);
  if (nV == 0 || nH == 0) {
    engine::Log::Error("Pixel group area " + std::to_string(area) + " gives cells under one pixel on a " +
                       std::to_string(w) + " x " + std::to_string(h) + " texture");
    return false;
  }
  // Integer division may leave pixels over: a width of 10 in 4 columns gives cells of 2 pixels,
  // which cover only 8.
  const int ppv = h / nV;
  const int pph = w / nH;
  engine::Log::Info("(Width, Height) : (" + std::to_string(w) + "," + std::to_string(h) + ")");
  engine::Log::Info("(Horizontal, Vertical) : (" + std::to_string(nH) + "," + std::to_string(nV) + ")");
  engine::Log::Info("(PixelOnHorizontal, PixelOnVertical) : (" + std::to_string(pph) + "," + std::to_string(ppv) + ")");

  const float halfW = static_cast<float>(pph) / 2.0f;
  const float halfH = static_cast<float>(ppv) / 2.0f;
  // Half the cell's diagonal, so the full circle reaches the corners and overlaps neighbouring
  // cells. A 20 x 20 cell gives about 14.1, and a spread of 2 puts the outer radius at about 28.3.
  // With a spread of 1 both radii are equal and there is no rim.
  const float inner = std::sqrt(halfW * halfW + halfH * halfH);
  const float outer = inner * spread;

  out.numberOfVerticalPixelGroup = nV;
  out.numberOfHorizontalPixelGroup = nH;
  out.numberOfPixelGroupInfo = nV * nH;
  out.packedPixelGroupInfo.clear();
  out.pixelGroupInfo.assign(static_cast<size_t>(nV) * static_cast<size_t>(nH), {});
  for (int c = 0; c < nH; ++c) {
    for (int r = 0; r < nV; ++r) {
      // In a 4 x 4 grid of 25-pixel cells, column 2 of row 1 is index 1 * 4 + 2 = 6 with its
      // centre at (62, 37).
      out.pixelGroupInfo[static_cast<size_t>(r * nH + c)].pixelGroupPosition = {c * pph + pph / 2, r * ppv + ppv / 2};
    }
  }

  if (shape == DecyleShape::square) {
    const size_t cellPixels = static_cast<size_t>(pph) * static_cast<size_t>(ppv);
    // This is room for a whole cell only; edge cells that take in leftover pixels can grow past
    // it.
    for (PixelGroupInfo& g : out.pixelGroupInfo) g.pixelInfo.reserve(cellPixels);
    for (int x = 0; x < w; ++x) {
      // The strip past the last whole cell (a side that the cells do not divide) joins the edge cells.
      const int column = std::min(x / pph, nH - 1);
      for (int y = 0; y < h; ++y) {
        const int row = std::min(y / ppv, nV - 1);
        // Every pixel of a square gets weight 1, so the whole cell is painted in the lighter
        // colour, and each pixel belongs to exactly one cell.
        out.pixelGroupInfo[static_cast<size_t>(row * nH + column)].pixelInfo.push_back({1.0f, 1.0f, {x, y}});
      }
    }
  } else {
    for (int x = 0; x < w; ++x) {
      for (int y = 0; y < h; ++y) {
        // Each pixel is tested against every cell because circles overlap, so one pixel can be
        // recorded in several cells. The work grows with pixels times cells.
        for (PixelGroupInfo& g : out.pixelGroupInfo) {
          const float dx = static_cast<float>(x - g.pixelGroupPosition.x);
          const float dy = static_cast<float>(y - g.pixelGroupPosition.y);
          const float d = std::sqrt(dx * dx + dy * dy);
          if (d <= inner) {
            // The weight rises from 0 at the centre to 0.5 at the inner radius. That radius cannot
            // be 0, since cells are at least one pixel each way.
            g.pixelInfo.push_back({1.0f, d / inner * 0.5f, {x, y}});
            continue;
          }
          // Drawn for every pixel outside the inner circle, before the outer radius is tested, so
          // the number of draws does not depend on spread or density. Moving the draw into the
          // condition would change which rim pixels a given random sequence selects.
          const float q = random.Value();
          if (d <= outer && q <= density) g.pixelInfo.push_back({1.0f, d / outer, {x, y}});
        }
      }
    }
  }
  // Counted once all pixels are in, because PaintDecal stops at this number.
  for (PixelGroupInfo& g : out.pixelGroupInfo) g.numberOfPixelsInThisGroup = static_cast<int>(g.pixelInfo.size());
  return true;
}

int DecyleForTexture::CellIndex(const DecyleTextureInfo& entry, engine::Vec2 position) {
  if (!std::isfinite(position.x) || !std::isfinite(position.y)) return -1;
  const int nV = entry.numberOfVerticalPixelGroup;
  const int nH = entry.numberOfHorizontalPixelGroup;
  // Clamped in float first: a far position must not overflow the conversion.
  const float u = std::clamp(position.x, 0.0f, 1.0f);
  const float v = std::clamp(position.y, 0.0f, 1.0f);
  // A position of exactly 1 would give row nV, one past the end, hence the minimum. In a 4 x 4
  // grid, (0.6, 0.3) falls in column 2 of row 1, which is index 6. Both counts must be above 0,
  // which PaintDecal checks beforehand through IsConsistent.
  const int row = std::min(static_cast<int>(v * static_cast<float>(nV)), nV - 1);
  const int column = std::min(static_cast<int>(u * static_cast<float>(nH)), nH - 1);
  return nH * row + column;
}

bool DecyleForTexture::PaintDecal(const DecyleTextureInfo& entry, engine::Texture& texture, engine::Vec2 position,
                                  engine::Color color, float saturation) {
  if (!entry.IsConsistent()) {
    engine::Log::Error("DecyleForTexture: the prepared entry's counts do not match its cells");
    return false;
  }
  const int index = CellIndex(entry, position);
  if (index < 0) {
    engine::Log::Error("DecyleForTexture: the decal position is not a number");
    return false;
  }
  const PixelGroupInfo& cell = entry.pixelGroupInfo[static_cast<size_t>(index)];
  // Each channel moves towards 1 by the saturation share while alpha stays the same: 0.2 at 0.5
  // becomes 0.6, and a pixel of weight 0.5 is then painted 0.4.
  const engine::Color lighter{color.r + (1.0f - color.r) * saturation, color.g + (1.0f - color.g) * saturation,
                              color.b + (1.0f - color.b) * saturation, color.a};
  // IsConsistent does not compare this count with the pixel list, so it is limited here to keep
  // the index inside the list.
  const int count = std::clamp(cell.numberOfPixelsInThisGroup, 0, static_cast<int>(cell.pixelInfo.size()));
  for (int i = 0; i < count; ++i) {
    const PixelInfo& p = cell.pixelInfo[static_cast<size_t>(i)];
    const float t = std::clamp(p.colorSaturation, 0.0f, 1.0f);
    const engine::Color blend{color.r + (lighter.r - color.r) * t, color.g + (lighter.g - color.g) * t,
                              color.b + (lighter.b - color.b) * t, color.a + (lighter.a - color.a) * t};
    // Pixels outside the texture (an entry prepared for a larger one) are left alone by the write.
    texture.SetPixel(p.pixelPosition.x, p.pixelPosition.y, blend);
  }
  return true;
}

engine::Texture* DecyleForTexture::GetDecyleTexture(int t_TextureIndex, engine::Texture* t_CurrentTexture,
                                                    engine::Vec2 t_DecylePosition, engine::Color t_ColorOfDecyle) {
  if (!decyleTextureContainer) {
    engine::Log::Error("DecyleForTexture: no container to paint from");
    return t_CurrentTexture;
  }
  if (!t_CurrentTexture) {
    engine::Log::Error("DecyleForTexture: no texture to paint on");
    return t_CurrentTexture;
  }
  const DecyleTextureInfo* entry = decyleTextureContainer->Entry(t_TextureIndex);
  // The result is not passed on: the caller gets the same texture back whether or not the decal
  // was painted.
  if (entry) PaintDecal(*entry, *t_CurrentTexture, t_DecylePosition, t_ColorOfDecyle, colorSaturation);
  return t_CurrentTexture;
}

}  // namespace com::orvane::gameplay
