#pragma once
// What UiSystem asks of anything drawn on a UI element (images and labels): its colour and whether
// it takes touches. Implemented next to the component base, like PointerHandler.

#include <cstdint>

#include "engine/math/Color.h"
#include "engine/object/Component.h"

namespace engine {

class UIGraphic {
 public:
  static constexpr uint32_t kInterfaceFamily = kUIGraphicFamily;

  virtual ~UIGraphic() = default;
  virtual Color GraphicColor() const = 0;
  virtual bool IsRaycastTarget() const = 0;
};

}  // namespace engine
