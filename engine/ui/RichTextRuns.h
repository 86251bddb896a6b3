#pragma once
// A rich text label's text cut into runs of one style each. The tags:
//
//   <b>...</b>                      bold
//   <i>...</i>                      oblique
//   <color=#RRGGBB>...</color>      also #RGB, #RRGGBBAA, a name (red, white, ...), quoted or not;
//   <#RRGGBB>...</color>            the short form
//   <size=40>...</size>             pixels; also 150% (of the size around it), +8 and -8
//
// Tags nest and a closing tag ends the innermost open tag of its kind. A tag the label does not
// know, a tag whose value does not parse and a closing tag with nothing of its kind open are text,
// shown as written ("<u>" stays "<u>"). A '<' that does not start a tag is text ("a < b").

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace engine {

struct RichTextStyle {
  bool bold = false;
  bool italic = false;
  bool hasColor = false;  // false: the label's own colour
  Color color;
  float size = 0.0f;      // in the label's pixels
};

struct RichTextRun {
  uint32_t begin = 0;     // bytes of the source text
  uint32_t end = 0;
  RichTextStyle style;
};

class RichTextRuns {
 public:
  // Replaces the runs with those of `text` for a label of `baseSize` pixels. The vectors keep their
  // capacity, so parsing the same labels again each frame allocates nothing.
  void Parse(std::string_view text, float baseSize);

  const std::vector<RichTextRun>& Runs() const { return runs_; }
  // The text as shown: the runs' bytes in order (tags gone, unknown ones kept).
  void ShownText(std::string_view text, std::string& out) const;

 private:
  enum class TagKind { None, BoldOn, BoldOff, ItalicOn, ItalicOff, ColorOn, ColorOff, SizeOn, SizeOff };
  struct Tag {
    size_t length = 0;  // 0: not a tag the label knows, so text
    TagKind kind = TagKind::None;
    Color color;
    float size = 0.0f;
  };

  // The tag at text[i] (a '<') as it would change the current style.
  Tag Recognise(std::string_view text, size_t i) const;
  void Apply(const Tag& tag);
  void Emit(uint32_t begin, uint32_t end);
  float CurrentSize() const { return sizes_.empty() ? baseSize_ : sizes_.back(); }

  std::vector<RichTextRun> runs_;
  std::vector<Color> colors_;
  std::vector<float> sizes_;
  int bold_ = 0;
  int italic_ = 0;
  float baseSize_ = 0.0f;
};

// A colour value of a tag: #RGB, #RRGGBB, #RRGGBBAA or a name. False when it is none of these.
bool ParseRichTextColor(std::string_view value, Color& out);

}  // namespace engine
