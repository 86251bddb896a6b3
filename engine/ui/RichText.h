#pragma once
// Rich text labels keep markup tags in their text (<b>, </b>, <color=#FF0000>, <size=40> ...).
// A tag is '<', an optional '/', a letter or '#', then anything but '<' up to the next '>'; other
// '<' characters are text ("a < b" stays as it is).

#include <string>
#include <string_view>

namespace engine {

// The text without its tags, written into `out` (its capacity is reused).
void StripRichTextTags(std::string_view text, std::string& out);
std::string StripRichTextTags(std::string_view text);

}  // namespace engine
