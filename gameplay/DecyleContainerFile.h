#pragma once
// The asset file text of a decal container with every entry's cells in the packed form, as the
// preparation tool writes it and the asset reader takes it back.

#include <string>

#include "gameplay/DecyleTexturesContainer.h"

namespace com::orvane::gameplay {

// Entries whose texture has no asset name (made in code) cannot be named in a file: false, with
// the reason in `error`.
bool DecyleContainerFileText(const DecyleTexturesContainer& container, std::string& text, std::string& error);

}  // namespace com::orvane::gameplay
