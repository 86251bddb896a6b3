/*
 * Registers the decal grid types for loading and keeps the list of prepared grids. On load,
 * OnLoaded turns packed cells into plain ones and then checks every entry, so an asset that loads
 * holds only grids whose counts agree. At run time AddDecyleTextureInfo searches by texture, while
 * Entry looks up by position in the list. IsConsistent is shared by loading and painting.
 */
#include "gameplay/DecyleTexturesContainer.h"

#include <utility>

#include "engine/log/Log.h"
#include "engine/reflect/LoadError.h"
#include "engine/reflect/TypeRegistry.h"
#include "gameplay/PixelGroupPacking.h"

namespace com::orvane::gameplay {

namespace {

const engine::RegisterEnum<DecyleShape> kDecyleShapeEnum{"DecyleShape",
                                                         {{"circle", DecyleShape::circle}, {"square", DecyleShape::square}}};

const engine::RegisterRecord<PixelInfo> kPixelInfoType{"PixelInfo", [](auto& t) {
  t.Field("colorTransparency", &PixelInfo::colorTransparency, "carried for designers; painting never reads it");
  t.Field("colorSaturation", &PixelInfo::colorSaturation, "blend weight: 0 the decal colour, 1 its lighter version");
  t.Field("pixelPosition", &PixelInfo::pixelPosition, "pixel column and row, from the bottom-left corner");
}};

const engine::RegisterRecord<PixelGroupInfo> kPixelGroupInfoType{"PixelGroupInfo", [](auto& t) {
  t.Field("numberOfPixelsInThisGroup", &PixelGroupInfo::numberOfPixelsInThisGroup, "how many of the pixels painting writes");
  t.Field("pixelGroupPosition", &PixelGroupInfo::pixelGroupPosition, "the cell's centre pixel");
  t.Field("pixelInfo", &PixelGroupInfo::pixelInfo, "the pixels painting writes for this cell");
}};

const engine::RegisterRecord<DecyleTextureInfo> kDecyleTextureInfoType{"DecyleTextureInfo", [](auto& t) {
  t.Field("texture2D", &DecyleTextureInfo::texture2D, "the prepared texture: the entry's key");
  t.Field("pixelGroupInfo", &DecyleTextureInfo::pixelGroupInfo, "the cells, row-major (plain form)");
  t.Field("packedPixelGroupInfo", &DecyleTextureInfo::packedPixelGroupInfo,
          "the cells in the packed form `boxing decals` writes (replaces pixelGroupInfo)");
  t.Field("numberOfVerticalPixelGroup", &DecyleTextureInfo::numberOfVerticalPixelGroup, "cells along the texture's height");
  t.Field("numberOfHorizontalPixelGroup", &DecyleTextureInfo::numberOfHorizontalPixelGroup, "cells along the texture's width");
  t.Field("numberOfPixelGroupInfo", &DecyleTextureInfo::numberOfPixelGroupInfo, "cells in all (width times height)");
}};

const engine::RegisterAsset<DecyleTexturesContainer> kDecyleTexturesContainerType{
    "DecyleTexturesContainer", [](auto& t) { t.Field("decyleTextureInfo", &DecyleTexturesContainer::decyleTextureInfo, "one prepared grid per texture"); }};

}  // namespace

bool DecyleTextureInfo::IsConsistent() const {
  // Widened before multiplying, because counts read from a file may be large: 65536 x 65536 does
  // not fit in a 32-bit int.
  const long long cells = static_cast<long long>(numberOfVerticalPixelGroup) * numberOfHorizontalPixelGroup;
  // Both counts are tested for being positive because two negative ones would pass on the product
  // alone: -2 times -3 also matches 6 cells.
  return numberOfVerticalPixelGroup > 0 && numberOfHorizontalPixelGroup > 0 && cells == numberOfPixelGroupInfo &&
         cells == static_cast<long long>(pixelGroupInfo.size());
}

// The search uses t_OriginalTexture, but what is stored is the entry's own texture2D. The caller
// must set both to the same texture, or a later call will not find the entry.
void DecyleTexturesContainer::AddDecyleTextureInfo(engine::Texture* t_OriginalTexture,
                                                   DecyleTextureInfo t_DecyleTextureInfo, bool IsOverrideAllow) {
  for (DecyleTextureInfo& entry : decyleTextureInfo) {
    if (entry.texture2D.Get() != t_OriginalTexture) continue;
    if (IsOverrideAllow) entry = std::move(t_DecyleTextureInfo);
    // Ends the search at the first match, replaced or not, which keeps a texture from getting a
    // second entry. Replacing in place also keeps the indices of the other entries.
    return;
  }
  decyleTextureInfo.push_back(std::move(t_DecyleTextureInfo));
}

const DecyleTextureInfo* DecyleTexturesContainer::Entry(int index) const {
  // The pointer leads into the vector, so it must not be kept across AddDecyleTextureInfo: an
  // append may move the entries and an override changes what it points to.
  if (index >= 0 && index < Count()) return &decyleTextureInfo[static_cast<size_t>(index)];
  engine::Log::Error("Invalid decyle texture index : " + std::to_string(index));
  return nullptr;
}

void DecyleTexturesContainer::OnLoaded() {
  for (size_t i = 0; i < decyleTextureInfo.size(); ++i) {
    DecyleTextureInfo& entry = decyleTextureInfo[i];
    // The path names the failing entry in the load error, for example ".decyleTextureInfo[2]" for
    // the third one.
    const std::string where = ".decyleTextureInfo[" + std::to_string(i) + "]";
    if (!entry.packedPixelGroupInfo.empty()) {
      // Has to come before unpacking, which fills pixelGroupInfo and would hide that both forms
      // were given.
      if (!entry.pixelGroupInfo.empty()) {
        throw engine::LoadError("give the cells as pixelGroupInfo or packedPixelGroupInfo, not both", where);
      }
      std::string error;
      if (!UnpackPixelGroups(entry.packedPixelGroupInfo, entry.pixelGroupInfo, error)) {
        throw engine::LoadError(error, where + ".packedPixelGroupInfo");
      }
      // The cells are kept once: the text is not needed after this.
      std::string().swap(entry.packedPixelGroupInfo);
    }
    // Runs after unpacking so that packed and plain entries meet the same test. An entry with no
    // cells in either form fails here as well.
    if (!entry.IsConsistent()) {
      throw engine::LoadError("the grid is " + std::to_string(entry.numberOfVerticalPixelGroup) + " x " +
                                  std::to_string(entry.numberOfHorizontalPixelGroup) + " with numberOfPixelGroupInfo " +
                                  std::to_string(entry.numberOfPixelGroupInfo) + " but has " +
                                  std::to_string(entry.pixelGroupInfo.size()) + " cells",
                              where);
    }
  }
}

}  // namespace com::orvane::gameplay
