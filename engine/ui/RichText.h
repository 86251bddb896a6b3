#pragma once
// Rich text labels keep markup tags in their text (<b>, </b>, <color=#FF0000>, <size=40> ...);
// RichTextRuns.h says which tags a label knows. Tags it does not know are text and stay.

#include <string>
#include <string_view>

namespace engine {

// The text as shown, without the tags the label knows, written into `out` (its capacity is reused).
void StripRichTextTags(std::string_view text, std::string& out);
std::string StripRichTextTags(std::string_view text);

}  // namespace engine
