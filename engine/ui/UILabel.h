#pragma once
// A text label on a UI element, the rich text label of the HUD and the framework's panels. Markup
// tags stay in `text`; PlainText() is what a plain renderer draws.

#include <string>
#include <utility>

#include "engine/math/Color.h"
#include "engine/object/Component.h"
#include "engine/ui/UIGraphic.h"

namespace engine {

enum class UITextAlignment { Left, Center, Right };

class UILabel final : public ComponentOf<UILabel>, public UIGraphic {
 public:
  std::string text;
  Color color = Color::White();
  float fontSize = 36.0f;  // pixels
  UITextAlignment alignment = UITextAlignment::Center;
  bool richText = true;         // false: '<' is always text
  bool raycastTarget = false;   // labels let touches through to what is under them

  void SetText(std::string value) { text = std::move(value); }
  const std::string& Text() const { return text; }
  // `text` without its tags (the same as `text` when richText is off). Kept until text changes.
  const std::string& PlainText() const;

  Color GraphicColor() const override { return color; }
  bool IsRaycastTarget() const override { return raycastTarget; }

 private:
  mutable std::string plainOf_;  // the text PlainText() last stripped
  mutable std::string plain_;
  mutable bool plainValid_ = false;
  mutable bool plainRich_ = true;
};

}  // namespace engine
