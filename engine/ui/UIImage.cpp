/*
 * Registers the image's enums and fields by name and limits the fill fraction at the moment it is
 * read, leaving the stored value as it was set.
 */
#include "engine/ui/UIImage.h"

#include "engine/math/MathUtil.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

const RegisterEnum<UIImageType> kUIImageTypeEnum{"UIImageType", {{"Simple", UIImageType::Simple},
                                                                 {"Filled", UIImageType::Filled}}};
const RegisterEnum<UIFillMethod> kUIFillMethodEnum{"UIFillMethod", {{"Horizontal", UIFillMethod::Horizontal},
                                                                    {"Vertical", UIFillMethod::Vertical},
                                                                    {"Radial360", UIFillMethod::Radial360}}};

const RegisterComponent<UIImage> kUIImageType{"UIImage", [](auto& t) {
  t.Field("color", &UIImage::color);
  t.Field("sprite", &UIImage::sprite);
  t.Field("type", &UIImage::type);
  t.Field("fillMethod", &UIImage::fillMethod);
  t.Field("fillOrigin", &UIImage::fillOrigin);
  t.Field("fillAmount", &UIImage::fillAmount);
  t.Field("raycastTarget", &UIImage::raycastTarget);
}};

// The negated comparison is false for NaN, so NaN takes the same exit as zero and negative
// amounts.
float UIImage::DisplayedFill() const {
  // NaN shows as empty rather than spreading into the renderer.
  if (!(fillAmount > 0.0f)) return 0.0f;
  // Only the upper limit still matters here: 1.4 is shown as 1 while fillAmount stays 1.4.
  return math::Clamp01(fillAmount);
}

}  // namespace engine
