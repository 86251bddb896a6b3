#pragma once
// The prepared decal grids, at most one per texture, addressed by list index when painting. An
// entry's cells come either as a plain list (`pixelGroupInfo`, for small hand-made grids) or in
// the packed form the preparation tool writes (`packedPixelGroupInfo`, see PixelGroupPacking.h),
// which is unpacked when the asset loads.

#include <string>
#include <vector>

#include "engine/reflect/DataAsset.h"
#include "engine/render/Texture.h"
#include "gameplay/DecyleTextureInfo.h"

namespace com::orvane::gameplay {

class DecyleTexturesContainer : public engine::DataAsset {
 public:
  std::vector<DecyleTextureInfo> decyleTextureInfo;

  // Appends the entry, or, when the very texture already has one, replaces it only when allowed.
  void AddDecyleTextureInfo(engine::Texture* t_OriginalTexture, DecyleTextureInfo t_DecyleTextureInfo,
                            bool IsOverrideAllow = false);

  // The entry at `index`; null (with the log line "Invalid decyle texture index : " and the index)
  // outside the list.
  const DecyleTextureInfo* Entry(int index) const;
  int Count() const { return static_cast<int>(decyleTextureInfo.size()); }

  // Unpacks packed entries; refuses an entry whose counts do not match its cells.
  void OnLoaded() override;
};

}  // namespace com::orvane::gameplay
