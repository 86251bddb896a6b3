/*
 * Builds JSON text for a container, packing each entry's cells on the way, and stops at the first
 * entry whose texture has no usable name.
 */
#include "gameplay/DecyleContainerFile.h"

#include <nlohmann/json.hpp>

#include "gameplay/PixelGroupPacking.h"

namespace com::orvane::gameplay {

bool DecyleContainerFileText(const DecyleTexturesContainer& container, std::string& text, std::string& error) {
  nlohmann::json entries = nlohmann::json::array();
  for (size_t i = 0; i < container.decyleTextureInfo.size(); ++i) {
    const DecyleTextureInfo& e = container.decyleTextureInfo[i];
    const engine::Texture* texture = e.texture2D.Get();
    if (!texture || texture->AssetName().empty()) {
      // The index in the message counts from 0, as in the list.
      error = "entry " + std::to_string(i) + " has no texture that a file can name";
      return false;
    }
    entries.push_back({{"texture2D", texture->AssetName()},
                       {"numberOfVerticalPixelGroup", e.numberOfVerticalPixelGroup},
                       {"numberOfHorizontalPixelGroup", e.numberOfHorizontalPixelGroup},
                       {"numberOfPixelGroupInfo", e.numberOfPixelGroupInfo},
                       {"packedPixelGroupInfo", PackPixelGroups(e.pixelGroupInfo)}});
  }
  const nlohmann::json file = {{"type", "DecyleTexturesContainer"}, {"fields", {{"decyleTextureInfo", entries}}}};
  // The text is assigned only here, so a refused container leaves the caller's string as it was.
  // The JSON library sorts object keys, so "fields" comes before "type".
  text = file.dump(1) + "\n";
  return true;
}

}  // namespace com::orvane::gameplay
