/*
 * Describes the label to the type registry and caches its text without tags, so an unchanged label
 * is not parsed again.
 */
#include "engine/ui/UILabel.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RichText.h"

namespace engine {

const RegisterEnum<UITextAlignment> kUITextAlignmentEnum{"UITextAlignment", {{"Left", UITextAlignment::Left},
                                                                             {"Center", UITextAlignment::Center},
                                                                             {"Right", UITextAlignment::Right}}};

const RegisterComponent<UILabel> kUILabelType{"UILabel", [](auto& t) {
  t.Field("text", &UILabel::text, "The text, markup tags included");
  t.Field("color", &UILabel::color, "Text colour");
  t.Field("fontSize", &UILabel::fontSize, "Text height, pixels");
  t.Field("alignment", &UILabel::alignment, "Left, centred or right in the rectangle");
  t.Field("richText", &UILabel::richText, "Read markup tags in the text (off: '<' is always text)");
  t.Field("raycastTarget", &UILabel::raycastTarget, "Takes touches (off: they pass to what is under the label)");
  t.Method("SetText", &UILabel::SetText);
}};

// Compares the whole text instead of relying on SetText to drop the cache, because `text` is a
// public field that can be written directly. The returned reference is to the cache, whose
// contents a later call may replace; copy it to keep it.
const std::string& UILabel::PlainText() const {
  // Switching richText changes the result for the same text, so it is compared as well.
  if (!plainValid_ || plainRich_ != richText || plainOf_ != text) {
    plainOf_ = text;
    plainRich_ = richText;
    plainValid_ = true;
    if (richText) {
      StripRichTextTags(text, plain_);
    } else {
      plain_ = text;
    }
  }
  return plain_;
}

}  // namespace engine
