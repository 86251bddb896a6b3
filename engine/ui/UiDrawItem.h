#pragma once
// One thing the UI draws this frame, in draw order (later items on top): an image (panels and fill
// bars too), a label, or a button or joystick that has no graphic of its own on its object.

#include "engine/math/Color.h"
#include "engine/ui/PixelRect.h"

namespace engine {

class OnScreenJoystick;
class SceneObject;
class UIButton;
class UIImage;
class UILabel;
class UIRect;

enum class UiItemKind { Image, Label, Button, Joystick };

struct UiDrawItem {
  UiItemKind kind = UiItemKind::Image;
  SceneObject* object = nullptr;
  UIRect* rect = nullptr;
  PixelRect screenRect;
  Color color;
  UIImage* image = nullptr;              // kind Image
  UILabel* label = nullptr;              // kind Label
  UIButton* button = nullptr;            // the button on the item's object, if any
  OnScreenJoystick* joystick = nullptr;  // the joystick on the item's object, if any
  bool worldSpace = false;
  int sortOrder = 0;  // of its canvas
};

}  // namespace engine
