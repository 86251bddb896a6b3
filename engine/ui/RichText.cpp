/*
 * Strips tags by parsing the text into temporary runs and joining their bytes.
 */
#include "engine/ui/RichText.h"

#include "engine/ui/RichTextRuns.h"

namespace engine {

void StripRichTextTags(std::string_view text, std::string& out) {
  RichTextRuns runs;
  // Any base size will do: ShownText reads only the byte ranges.
  runs.Parse(text, 0.0f);
  runs.ShownText(text, out);
}

std::string StripRichTextTags(std::string_view text) {
  std::string out;
  StripRichTextTags(text, out);
  return out;
}

}  // namespace engine
