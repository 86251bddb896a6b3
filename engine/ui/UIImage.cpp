/*
 * Describes the image and its enums to the type registry and works out how much of a filled image
 * shows.
 */
#include "engine/ui/UIImage.h"

#include "engine/math/MathUtil.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

// The names are paired with the values by hand, so a new enumerator needs its entry here too.
// Objects at namespace scope in one file are constructed from top to bottom, which puts both enums
// ahead of the component that uses them.
const RegisterEnum<UIImageType> kUIImageTypeEnum{"UIImageType", {{"Simple", UIImageType::Simple},
                                                                 {"Filled", UIImageType::Filled}}};
const RegisterEnum<UIFillMethod> kUIFillMethodEnum{"UIFillMethod", {{"Horizontal", UIFillMethod::Horizontal},
                                                                    {"Vertical", UIFillMethod::Vertical},
                                                                    {"Radial360", UIFillMethod::Radial360}}};

const RegisterComponent<UIImage> kUIImageType{"UIImage", [](auto& t) {
  t.Field("color", &UIImage::color, "Tint of the sprite, or the rectangle's colour without one");
  t.Field("sprite", &UIImage::sprite, "The picture stretched over the rectangle; none draws a plain rectangle");
  t.Field("type", &UIImage::type, "Simple, or Filled (shows fillAmount of itself)");
  t.Field("fillMethod", &UIImage::fillMethod, "Fill direction of a filled image: horizontal, vertical or radial");
  t.Field("fillOrigin", &UIImage::fillOrigin,
      "Fill start: horizontal 0 left, 1 right; vertical 0 bottom, 1 top; radial 0 bottom, 1 right, 2 top, 3 left");
  t.Field("fillAmount", &UIImage::fillAmount, "Share shown of a filled image, 0..1 (kept as set, shown clamped)");
  t.Field("raycastTarget", &UIImage::raycastTarget, "Takes touches, so they do not reach what is below");
}};

// The field itself stays as set: 1.3 shows as 1 but still reads 1.3. `type` is not looked at here,
// so a caller must check for Filled itself.
float UIImage::DisplayedFill() const {
  // NaN shows as empty rather than spreading into the renderer.
  if (!(fillAmount > 0.0f)) return 0.0f;
  return math::Clamp01(fillAmount);
}

}  // namespace engine
