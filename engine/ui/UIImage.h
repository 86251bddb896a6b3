#pragma once
// A picture on a UI element (a panel, an icon, a fill bar), drawn on its object's UIRect while the
// component is enabled (an object without a UIRect draws nothing: UIRect::Of adds one): its sprite
// stretched over the rectangle and tinted by `color`, or without a sprite a plain rectangle of
// `color`. A filled image shows DisplayedFill() of itself along `fillMethod`, cutting the sprite
// with it.

#include "engine/math/Color.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UIGraphic.h"

namespace engine {

enum class UIImageType { Simple, Filled };
enum class UIFillMethod { Horizontal, Vertical, Radial360 };

class UIImage final : public ComponentOf<UIImage>, public UIGraphic {
 public:
  Color color = Color::White();
  Ref<Sprite> sprite;  // by its name in files ("textures/ring"); none draws a plain rectangle
  UIImageType type = UIImageType::Simple;
  UIFillMethod fillMethod = UIFillMethod::Horizontal;
  // Horizontal: 0 fills from the left, 1 from the right; vertical: 0 from the bottom, 1 from the
  // top; radial: the starting edge, 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  float fillAmount = 1.0f;  // kept as set; shown within 0..1
  bool raycastTarget = true;

  float DisplayedFill() const;

  Color GraphicColor() const override { return color; }
  bool IsRaycastTarget() const override { return raycastTarget; }
};

}  // namespace engine
