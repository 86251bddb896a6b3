/*
 * Checks what a label shows once its markup is removed. StripRichTextTags is first run alone over
 * small strings. UILabel::PlainText() must then follow the current text, whether that came from
 * SetText or a write to the field.
 */
#include "engine/ui/UILabel.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/RichText.h"

namespace engine {
namespace {

// A '<' that opens no tag stays as text, so "<<b>x</b>" loses its two tags and gives "<x".
TEST(RichText, TagsAreStrippedAndOtherAngleBracketsKept) {
  const struct {
    const char* text;
    const char* plain;
  } cases[] = {
      {"Level 1", "Level 1"},
      {"<b>Level</b> 2", "Level 2"},
      {"<color=#FFCC00>+25</color> coins", "+25 coins"},
      {"<size=40><i>FPS: 60</i></size>\nMin: 0", "FPS: 60\nMin: 0"},
      {"a < b > c", "a < b > c"},
      {"3<4", "3<4"},
      {"unclosed <b", "unclosed <b"},
      {"<<b>x</b>", "<x"},
      {"<#FF0000>red", "red"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(StripRichTextTags(c.text), c.plain) << c.text;
}

TEST(UILabel, PlainTextFollowsTheTextAndTheRichTextSwitch) {
  UILabel label;
  label.SetText("<b>Level</b> 1");
  EXPECT_EQ(label.Text(), "<b>Level</b> 1");
  EXPECT_EQ(label.PlainText(), "Level 1");
  label.text = "<i>Level</i> 2";  // set as a field, as a scene does
  EXPECT_EQ(label.PlainText(), "Level 2");
  label.richText = false;
  EXPECT_EQ(label.PlainText(), "<i>Level</i> 2");
}

}  // namespace
}  // namespace engine
