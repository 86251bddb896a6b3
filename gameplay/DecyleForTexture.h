#pragma once
// Decals painted into a texture's pixels. Preparation (ahead of time, by the `boxing decals` tool)
// divides a texture into a grid of cells and records for each cell the pixels a decal on it paints,
// as a square cell or a soft circle with a speckled rim; painting writes one cell's pixels, each a
// blend between the decal colour and a lighter version of it.
//
// Requests that would read past the grid or divide by a zero cell size are refused with a log
// line: an area at or below 0 (or not a number), cells under one pixel, an empty texture, a
// container index outside the list, an entry whose counts do not match its cells. A painting
// position on or past an edge (the random routine can draw exactly 1) takes the edge cell.

#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/random/Random.h"
#include "engine/render/Texture.h"
#include "gameplay/DecyleTexturesContainer.h"

namespace com::orvane::gameplay {

class DecyleForTexture final : public engine::ComponentOf<DecyleForTexture> {
 public:
  // Editor values.
  bool IsOverrideAllow = false;
  engine::Ref<DecyleTexturesContainer> decyleTextureContainer;
  DecyleShape defaultDecyleShape = DecyleShape::square;
  float defaultPixelGroupArea = 0.05f;
  float defaultPixelSpreadArea = 1.0f;
  float defaultPixelDensityOnSpreadingArea = 0.05f;
  float colorSaturation = 0.5f;
  std::vector<engine::Ref<engine::Texture>> decyleTextures;

  // The effective values of the current preparation request.
  DecyleShape m_DecyleShape = DecyleShape::square;
  float m_PixelGroupArea = 0.05f;
  float m_PixelSpreadArea = 1.0f;
  float m_PixelDensityOnSpreadingArea = 0.05f;

  // Prepares with defaultDecyleShape. An argument of -1 takes its default field. The result always
  // goes to the container, whatever t_StoreToDatabase says. Returns whether the texture was
  // prepared (false, with a log line, for a refused request).
  bool ProcessTextureForDecyle(engine::Texture* t_Texture2D, bool t_StoreToDatabase = true, float t_PixelGroupArea = -1,
                               float t_PixelSpreadArea = -1, float t_PixelDensityOnSpreadingArea = -1);
  bool ProcessTextureForDecyle(engine::Texture* t_Texture2D, DecyleShape t_DecyleShape, bool t_StoreToDatabase = true,
                               float t_PixelGroupArea = -1, float t_PixelSpreadArea = -1,
                               float t_PixelDensityOnSpreadingArea = -1);

  // Paints one decal on t_CurrentTexture with the container entry at t_TextureIndex and returns the
  // same texture (unchanged when the request is refused).
  engine::Texture* GetDecyleTexture(int t_TextureIndex, engine::Texture* t_CurrentTexture, engine::Vec2 t_DecylePosition,
                                    engine::Color t_ColorOfDecyle);

  // The grid of a texture without storing it: what preparation computes, the rim drawn from
  // `random`. False (with a log line) for a refused request.
  static bool PrepareGrid(const engine::Texture& texture, DecyleShape shape, float area, float spread, float density,
                          engine::Random& random, DecyleTextureInfo& out);
  // Paints `entry`'s cell under the position; false (with a log line) when refused.
  static bool PaintDecal(const DecyleTextureInfo& entry, engine::Texture& texture, engine::Vec2 position,
                         engine::Color color, float saturation);
  // The cell index under a position of the unit square, edges clamped into the grid; -1 for a
  // position that is not a number.
  static int CellIndex(const DecyleTextureInfo& entry, engine::Vec2 position);
};

}  // namespace com::orvane::gameplay
