#pragma once
// One element of the UI's item list: an object with a UIRect under a canvas or a world-space
// element, with what it draws and what makes it take touches. The list holds them in draw order
// (each root's subtree depth first), so the last item under a point is the topmost.

#include <cstdint>

#include "engine/ui/PixelRect.h"
#include "engine/ui/UIRect.h"

namespace engine {

class Component;
class OnScreenJoystick;
class SceneObject;
class UIButton;
class UICanvas;
class UIGraphic;
class UIImage;
class UILabel;
class WorldSpaceUI;

// A graphic enabled on an item's object, in component order. Images and labels are drawn; any
// other graphic only counts for touches.
struct UiItemGraphic {
  const Component* component = nullptr;
  const UIGraphic* graphic = nullptr;
  UIImage* image = nullptr;
  UILabel* label = nullptr;
};

struct UiItem {
  // Fixed until the UI's objects change (the list is then made again). `object` reads null once
  // the object is freed, until then.
  SceneObject* object = nullptr;
  UIRect* rect = nullptr;
  const WorldSpaceUI* worldSpaceOnObject = nullptr;  // the object is itself a root: lays out as one
  const UICanvas* canvasOnObject = nullptr;
  UIButton* button = nullptr;            // enabled, on the object
  OnScreenJoystick* joystick = nullptr;  // enabled, on the object
  int32_t parent = -1;                   // the item it lays out in; -1: its root's layout
  uint32_t end = 0;                      // one past the last item of its subtree
  uint32_t firstGraphic = 0;
  uint32_t graphicCount = 0;
  bool hasGraphic = false;
  bool pointerHandler = false;  // an enabled PointerHandler on the object
  bool worldSpace = false;      // under a world-space element

  // As of the last layout pass.
  UILayout layout;
  PixelRect screenRect;
  bool laidOut = false;       // shown in that pass
  bool takesTouches = false;  // laid out, on the screen, with an area, and something to touch
};

}  // namespace engine
