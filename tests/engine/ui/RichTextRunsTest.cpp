/*
 * Checks how RichTextRuns splits tagged text into styled runs and which characters remain to be
 * shown. Parse takes the text and a base size; a run holds positions into that text, so Describe
 * and ShownText need the same string again. Tags that are understood vanish and can nest, while
 * others stay visible as ordinary characters. The table tests reuse one object for all their
 * cases, so they also exercise repeated parsing.
 */
#include "engine/ui/RichTextRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/RichText.h"

namespace engine {
namespace {

// A run written as its text and a short style code: b bold, i oblique, c<hex> colour, s<n> size.
std::string Describe(std::string_view text, const RichTextRuns& runs) {
  std::string out;
  for (const RichTextRun& r : runs.Runs()) {
    if (!out.empty()) out += " | ";
    out += std::string(text.substr(r.begin, r.end - r.begin));
    std::string style;
    if (r.style.bold) style += "b";
    if (r.style.italic) style += "i";
    if (r.style.hasColor) {
      char hex[16];
      // Adding 0.5 before the cast rounds the channel, so a value just short of 136 still prints
      // as 88. Alpha is not printed, which is why #11223380 appears as c112233.
      std::snprintf(hex, sizeof hex, "c%02X%02X%02X", static_cast<int>(r.style.color.r * 255.0f + 0.5f),
                    static_cast<int>(r.style.color.g * 255.0f + 0.5f), static_cast<int>(r.style.color.b * 255.0f + 0.5f));
      style += hex;
    }
    // 36 is the base size the table is parsed with, so an unchanged size prints nothing. A
    // percentage applies to the enclosing size: 200% gives 72, and 50% inside it returns to 36.
    if (r.style.size != 36.0f) style += "s" + std::to_string(static_cast<int>(r.style.size));
    if (!style.empty()) out += " [" + style + "]";
  }
  return out;
}

TEST(RichTextRuns, KnownTagsStyleTheirRunsAndNest) {
  const struct {
    const char* text;
    const char* runs;
  } cases[] = {
      {"plain", "plain"},
      {"<b>TAP TO FIGHT</b>", "TAP TO FIGHT [b]"},
      {"Push the stick to the <b>right</b> to begin", "Push the stick to the  | right [b] |  to begin"},
      {"<i>a</i><b>b<i>c</i></b>", "a [i] | b [b] | c [bi]"},
      {"<B>loud</B>", "loud [b]"},
      {"<color=#FF0000>red <color=#00FF00>green</color> red</color> none",
       "red  [cFF0000] | green [c00FF00] |  red [cFF0000] |  none"},
      {"<#0000FF>blue", "blue [c0000FF]"},
      {"<color=red>r</color><color=\"white\">w</color><color=#F80>o</color><color=#11223380>a</color>",
       "r [cFF0000] | w [cFFFFFF] | o [cFF8800] | a [c112233]"},
      {"<size=72>big</size> <size=50%>half</size> <size=+4>more</size> <size=-6>less</size>",
       "big [s72] |   | half [s18] |   | more [s40] |   | less [s30]"},
      {"<size=200%><size=50%>same</size></size>", "same"},
      {"a\nb", "a\nb"},
  };
  RichTextRuns runs;
  for (const auto& c : cases) {
    runs.Parse(c.text, 36.0f);
    EXPECT_EQ(Describe(c.text, runs), c.runs) << c.text;
  }
}

// A closing tag with nothing of its kind open is text as well, so the end tag of a refused colour
// is shown along with its start. Both ShownText and StripRichTextTags must give the same result
// for each row.
TEST(RichTextRuns, TagsTheLabelDoesNotKnowOrCannotReadAreShownAsText) {
  const struct {
    const char* text;
    const char* shown;
  } cases[] = {
      {"<u>under</u>", "<u>under</u>"},
      {"<b>bold</b> <blink>x</blink>", "bold <blink>x</blink>"},
      {"</b>nothing open", "</b>nothing open"},
      {"<b>one</b></b>", "one</b>"},
      {"<color=#GG0000>bad</color>", "<color=#GG0000>bad</color>"},
      {"<color=#12345>five digits", "<color=#12345>five digits"},
      {"<color=mauve>?</color>", "<color=mauve>?</color>"},
      {"<size=big>x</size>", "<size=big>x</size>"},
      {"<size=>x", "<size=>x"},
      {"<>", "<>"},
      {"a < b > c", "a < b > c"},
      {"<b", "<b"},
      {"<<b>x</b>", "<x"},
      {"<color=#FF0000>red", "red"},  // left open to the end
  };
  RichTextRuns runs;
  std::string shown;
  for (const auto& c : cases) {
    runs.Parse(c.text, 36.0f);
    runs.ShownText(c.text, shown);
    EXPECT_EQ(shown, c.shown) << c.text;
    EXPECT_EQ(StripRichTextTags(c.text), c.shown) << c.text;
  }
  // An unknown tag between two words of one style leaves one run.
  runs.Parse("<b>a<u>b</b>", 36.0f);
  ASSERT_EQ(runs.Runs().size(), 1u);
  EXPECT_TRUE(runs.Runs()[0].style.bold);
}

TEST(RichTextRuns, ParsingAgainKeepsNoStateFromTheLastText) {
  RichTextRuns runs;
  // Four tags stay open here; one that leaked would make the next run bold, oblique, coloured or
  // size 10.
  runs.Parse("<b><i><color=red><size=10>open", 36.0f);
  runs.Parse("plain", 20.0f);
  ASSERT_EQ(runs.Runs().size(), 1u);
  const RichTextStyle& s = runs.Runs()[0].style;
  EXPECT_FALSE(s.bold || s.italic || s.hasColor);
  EXPECT_EQ(s.size, 20.0f);
  // Empty text gives no runs at all, not one run of zero length.
  runs.Parse("", 20.0f);
  EXPECT_TRUE(runs.Runs().empty());
}

}  // namespace
}  // namespace engine
