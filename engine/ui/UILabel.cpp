/*
 * Registers the label for reflection and keeps a stripped copy of its text, rebuilt on demand when
 * the text or the richText switch differs from what the copy was made from.
 */
#include "engine/ui/UILabel.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/RichText.h"

namespace engine {

const RegisterEnum<UITextAlignment> kUITextAlignmentEnum{"UITextAlignment", {{"Left", UITextAlignment::Left},
                                                                             {"Center", UITextAlignment::Center},
                                                                             {"Right", UITextAlignment::Right}}};

const RegisterComponent<UILabel> kUILabelType{"UILabel", [](auto& t) {
  t.Field("text", &UILabel::text);
  t.Field("color", &UILabel::color);
  t.Field("fontSize", &UILabel::fontSize);
  t.Field("alignment", &UILabel::alignment);
  t.Field("richText", &UILabel::richText);
  t.Field("raycastTarget", &UILabel::raycastTarget);
  t.Method("SetText", &UILabel::SetText);
}};

const std::string& UILabel::PlainText() const {
  // `text` and `richText` are public and can change without a setter, so the cache compares
  // contents on each call. The returned reference is to plain_, whose contents change with a later
  // rebuild.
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
