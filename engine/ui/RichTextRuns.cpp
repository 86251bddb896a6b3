/*
 * Cuts marked-up text into runs of one style in a single pass from left to right. Parse stops at
 * each '<' and Recognise decides, against the tags open at that moment, whether a tag starts
 * there. If so, Emit closes the text before it under the style in force, and only then does Apply
 * change that style. Bold and italic are counters while colours and sizes are stacks, so different
 * kinds may close in any order. Runs hold byte offsets only, so ShownText must be given the same
 * text as Parse.
 */
#include "engine/ui/RichTextRuns.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/core/StdCompat.h"

namespace engine {
namespace {

// Only `a` is lowered, so `b` must be passed in lower case.
bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  }
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A lone or mismatched quote stays in the value, which then fails to parse.
std::string_view Unquoted(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

// A size value: pixels, a percentage of the size around it, or a change of it (+n, -n).
bool ParseSize(std::string_view v, float current, float& out) {
  v = Unquoted(v);
  if (v.empty()) return false;
  bool percent = false;
  if (v.back() == '%') {
    percent = true;
    v.remove_suffix(1);
  }
  int sign = 0;
  // The sign comes off because it marks a change, not a signed number. "-50%" keeps its minus and
  // "+-5" still has one left, so both are refused below as negative.
  if (!percent && (v.front() == '+' || v.front() == '-')) {
    sign = v.front() == '+' ? 1 : -1;
    v.remove_prefix(1);
  }
  if (v.empty()) return false;
  float n = 0.0f;
  const auto [end, ec] = engine::compat::from_chars(v.data(), v.data() + v.size(), n);
  // The number must use up the whole value, so "40px" is refused.
  if (ec != std::errc() || end != v.data() + v.size() || !std::isfinite(n) || n < 0.0f) return false;
  if (percent) {
    out = current * n / 100.0f;
  } else if (sign != 0) {
    out = current + static_cast<float>(sign) * n;
  } else {
    out = n;
  }
  // With 40 around it, "150%" gives 60 and "-8" gives 32, while "-50" would give -10 and ends as
  // 0.
  if (out < 0.0f) out = 0.0f;
  return true;
}

}  // namespace

// `out` is written only on success, so a caller's colour survives a value that does not parse.
bool ParseRichTextColor(std::string_view value, Color& out) {
  value = Unquoted(value);
  if (value.empty()) return false;
  if (value.front() == '#') {
    const std::string_view hex = value.substr(1);
    int d[8];
    // Stops at the size of `d`; longer values fall to the default case below.
    for (size_t i = 0; i < hex.size() && i < 8; ++i) {
      if ((d[i] = HexDigit(hex[i])) < 0) return false;
    }
    // Two digits make one channel: "80" is 8 * 16 + 0 = 128, and 128 / 255 is about 0.5.
    auto pair = [&](int i) { return static_cast<float>(d[i] * 16 + d[i + 1]) / 255.0f; };
    switch (hex.size()) {
      // Dividing by 15 equals doubling the digit: 8 / 15 is the same as 0x88 / 255.
      case 3: out = {d[0] / 15.0f, d[1] / 15.0f, d[2] / 15.0f, 1.0f}; return true;
      case 6: out = {pair(0), pair(2), pair(4), 1.0f}; return true;
      case 8: out = {pair(0), pair(2), pair(4), pair(6)}; return true;
      default: return false;
    }
  }
  static const struct {
    const char* name;
    Color color;
  } kNames[] = {
      {"black", {0.0f, 0.0f, 0.0f, 1.0f}},  {"blue", {0.0f, 0.0f, 1.0f, 1.0f}},
      {"green", {0.0f, 0.5f, 0.0f, 1.0f}},  {"orange", {1.0f, 0.5f, 0.0f, 1.0f}},
      {"purple", {0.63f, 0.13f, 0.94f, 1.0f}}, {"red", {1.0f, 0.0f, 0.0f, 1.0f}},
      {"white", {1.0f, 1.0f, 1.0f, 1.0f}},  {"yellow", {1.0f, 0.92f, 0.016f, 1.0f}},
  };
  for (const auto& n : kNames) {
    if (SameWord(value, n.name)) {
      out = n.color;
      return true;
    }
  }
  return false;
}

void RichTextRuns::Emit(uint32_t begin, uint32_t end) {
  // Adjacent tags, or a tag at either end of the text, leave an empty stretch that makes no run.
  if (begin >= end) return;
  RichTextStyle style;
  style.bold = bold_ > 0;
  style.italic = italic_ > 0;
  style.hasColor = !colors_.empty();
  if (style.hasColor) style.color = colors_.back();
  style.size = CurrentSize();
  // Text next to text of the same style (an unknown tag between two words) stays one run.
  if (!runs_.empty()) {
    RichTextRun& last = runs_.back();
    const RichTextStyle& s = last.style;
    if (last.end == begin && s.bold == style.bold && s.italic == style.italic && s.hasColor == style.hasColor &&
        (!s.hasColor || s.color == style.color) && s.size == style.size) {
      last.end = end;
      return;
    }
  }
  runs_.push_back({begin, end, style});
}

// Changes nothing itself; a returned length of 0 tells Parse to leave the '<' in the text.
RichTextRuns::Tag RichTextRuns::Recognise(std::string_view text, size_t i) const {
  Tag tag;
  // A second '<' ends the search, so in "a < b <i>" the first one is text and Parse still reaches
  // "<i>".
  size_t close = i + 1;
  while (close < text.size() && text[close] != '>' && text[close] != '<') ++close;
  if (close >= text.size() || text[close] != '>') return tag;
  std::string_view body = text.substr(i + 1, close - i - 1);
  if (body.empty()) return tag;
  // Counts both brackets: "<b>" at i = 4 has close = 6 and length 3.
  const size_t length = close - i + 1;
  auto is = [&](TagKind kind) {
    tag.kind = kind;
    tag.length = length;
    return tag;
  };
  if (body.front() == '/') {
    body.remove_prefix(1);
    if (SameWord(body, "b") && bold_ > 0) return is(TagKind::BoldOff);
    if (SameWord(body, "i") && italic_ > 0) return is(TagKind::ItalicOff);
    if (SameWord(body, "color") && !colors_.empty()) return is(TagKind::ColorOff);
    if (SameWord(body, "size") && !sizes_.empty()) return is(TagKind::SizeOff);
    return tag;
  }
  if (SameWord(body, "b")) return is(TagKind::BoldOn);
  if (SameWord(body, "i")) return is(TagKind::ItalicOn);
  if (body.front() == '#') return ParseRichTextColor(body, tag.color) ? is(TagKind::ColorOn) : tag;
  const size_t eq = body.find('=');
  if (eq == std::string_view::npos) return tag;
  const std::string_view name = body.substr(0, eq);
  const std::string_view value = body.substr(eq + 1);
  if (SameWord(name, "color")) return ParseRichTextColor(value, tag.color) ? is(TagKind::ColorOn) : tag;
  // Resolved now against the innermost open size, so the stack holds final pixels: "150%" inside
  // <size=40> pushes 60.
  if (SameWord(name, "size")) return ParseSize(value, CurrentSize(), tag.size) ? is(TagKind::SizeOn) : tag;
  return tag;
}

// The Off cases need no checks of their own: Recognise returns one only while a tag of that kind
// is open, so no counter goes below 0 and no empty stack is popped.
void RichTextRuns::Apply(const Tag& tag) {
  switch (tag.kind) {
    case TagKind::None: break;
    case TagKind::BoldOn: ++bold_; break;
    case TagKind::BoldOff: --bold_; break;
    case TagKind::ItalicOn: ++italic_; break;
    case TagKind::ItalicOff: --italic_; break;
    case TagKind::ColorOn: colors_.push_back(tag.color); break;
    case TagKind::ColorOff: colors_.pop_back(); break;
    case TagKind::SizeOn: sizes_.push_back(tag.size); break;
    case TagKind::SizeOff: sizes_.pop_back(); break;
  }
}

void RichTextRuns::Parse(std::string_view text, float baseSize) {
  // Tags left open by the previous text must not style this one.
  runs_.clear();
  colors_.clear();
  sizes_.clear();
  bold_ = 0;
  italic_ = 0;
  baseSize_ = baseSize;
  size_t textStart = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '<') continue;
    const Tag tag = Recognise(text, i);
    // The stretch since textStart goes on through unknown tags, so their bytes end up in the run.
    if (tag.length == 0) continue;
    Emit(static_cast<uint32_t>(textStart), static_cast<uint32_t>(i));
    Apply(tag);
    // The loop's ++i adds the last step: a tag at 4 of length 3 sets i to 6 and textStart to 7,
    // where the scan resumes.
    i += tag.length - 1;
    textStart = i + 1;
  }
  // The text after the last tag, under whatever tags were never closed.
  Emit(static_cast<uint32_t>(textStart), static_cast<uint32_t>(text.size()));
}

void RichTextRuns::ShownText(std::string_view text, std::string& out) const {
  out.clear();
  for (const RichTextRun& r : runs_) out.append(text.substr(r.begin, r.end - r.begin));
}

}  // namespace engine
