#pragma once
// The prepared decal grid of one texture: cells of pixels, each pixel with the blend weight a decal
// placed on that cell paints it with.

#include <string>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/object/Handle.h"
#include "engine/render/Texture.h"

namespace com::orvane::gameplay {

enum class DecyleShape { circle = 0, square = 1 };

struct PixelInfo {
  float colorTransparency = 1.0f;
  float colorSaturation = 0.0f;  // 0 paints the decal colour, 1 its lighter version
  engine::Vec2Int pixelPosition;
};

struct PixelGroupInfo {
  int numberOfPixelsInThisGroup = 0;
  engine::Vec2Int pixelGroupPosition;  // the cell's centre pixel
  std::vector<PixelInfo> pixelInfo;
};

struct DecyleTextureInfo {
  engine::Ref<engine::Texture> texture2D;
  std::vector<PixelGroupInfo> pixelGroupInfo;  // row-major
  int numberOfVerticalPixelGroup = 0;
  int numberOfHorizontalPixelGroup = 0;
  int numberOfPixelGroupInfo = 0;
  // The cells as the preparation tool writes them to the asset file; emptied once unpacked.
  std::string packedPixelGroupInfo;

  // Whether the counts agree with each other and with the cells, so painting can index them.
  bool IsConsistent() const;
};

}  // namespace com::orvane::gameplay
