/*
 * Fills a label's fixed buffer, keeping the text null-terminated and its length below the
 * capacity.
 */
#include "engine/window/OverlayLabel.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace engine {

void OverlayLabel::SetText(std::string_view text) {
  length_ = std::min(text.size(), kCapacity - 1);
  std::memcpy(text_.data(), text.data(), length_);
  text_[length_] = '\0';
}

void OverlayLabel::Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  const int n = std::vsnprintf(text_.data(), kCapacity, format, args);
  va_end(args);
  // vsnprintf returns the length before cutting: 100 wanted characters leave 63 stored.
  length_ = n < 0 ? 0 : std::min(static_cast<std::size_t>(n), kCapacity - 1);
  text_[length_] = '\0';
}

}  // namespace engine
