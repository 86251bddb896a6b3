#include "engine/ui/RichText.h"

#include <cctype>

namespace engine {
namespace {

// Length of the tag starting at text[i] (which is '<'), or 0 when it is not a tag.
size_t TagLength(std::string_view text, size_t i) {
  size_t j = i + 1;
  if (j < text.size() && text[j] == '/') ++j;
  if (j >= text.size()) return 0;
  const unsigned char first = static_cast<unsigned char>(text[j]);
  if (!std::isalpha(first) && first != '#') return 0;
  for (; j < text.size(); ++j) {
    if (text[j] == '>') return j - i + 1;
    if (text[j] == '<') return 0;
  }
  return 0;
}

}  // namespace

void StripRichTextTags(std::string_view text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size();) {
    if (text[i] == '<') {
      if (const size_t n = TagLength(text, i)) {
        i += n;
        continue;
      }
    }
    out.push_back(text[i]);
    ++i;
  }
}

std::string StripRichTextTags(std::string_view text) {
  std::string out;
  StripRichTextTags(text, out);
  return out;
}

}  // namespace engine
