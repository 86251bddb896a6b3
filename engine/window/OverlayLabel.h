#pragma once
// One line of overlay text kept as a value: where it goes, how large, in which colour and
// alignment, and the text itself in a fixed buffer. A component refreshes its labels when it
// likes and draws them from its overlay hook; headless nothing is drawn, but the labels are still
// there to read. Refreshing and drawing allocate nothing.

#include <array>
#include <cstddef>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/window/Overlay.h"

namespace engine {

struct OverlayLabel {
  static constexpr std::size_t kCapacity = 64;

  OverlayRect rect;
  float fontSize = Overlay::kDefaultFontSize;
  Color color = Color::White();
  OverlayAlign align = OverlayAlign::UpperLeft;

  std::string_view Text() const { return {text_.data(), length_}; }
  // Cut at the capacity (the last byte of a cut UTF-8 sequence may be lost: labels here are ASCII).
  void SetText(std::string_view text);
  // printf-style, cut at the capacity.
  [[gnu::format(printf, 2, 3)]] void Format(const char* format, ...);

  void Draw(Overlay& overlay) const { overlay.Label(rect, Text(), fontSize, color, align); }

 private:
  std::array<char, kCapacity> text_{};
  std::size_t length_ = 0;
};

}  // namespace engine
