#pragma once
// The compact form a prepared grid is shipped in: the cells' pixel lists as runs of neighbouring
// pixels of one column, each run with one blend weight or one per pixel, as little-endian varints
// and floats, then base64 text. A 500 x 500 square grid of 250,000 pixels packs into about
// 110 KB of text where the plain JSON form would take many megabytes. `colorTransparency` is not
// kept (it is always 1 and painting does not read it).

#include <string>
#include <string_view>
#include <vector>

#include "gameplay/DecyleTextureInfo.h"

namespace com::orvane::gameplay {

// More pixel records than this in one packed grid are refused rather than allocated.
inline constexpr long long kMaxPackedPixels = 1LL << 24;

std::string PackPixelGroups(const std::vector<PixelGroupInfo>& groups);
// The cells back, exactly as packed (weights bit for bit). False with the reason in `error` for
// text that is not a packed grid or is cut short.
bool UnpackPixelGroups(std::string_view text, std::vector<PixelGroupInfo>& groups, std::string& error);

}  // namespace com::orvane::gameplay
