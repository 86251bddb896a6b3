#pragma once
// Components that take touches on their UI element implement this next to their component base:
//   class Dragger : public engine::ComponentOf<Dragger>, public engine::PointerHandler { ... };
// UiSystem sends a touch that begins on the element (or on an element below it in the hierarchy
// that has no handler of its own) OnPointerDown, then that same touch's moves as OnDrag wherever
// the finger goes, and its end as OnPointerUp. The touch is not consumed: Input still lists it.

#include <cstdint>

#include "engine/math/Vec2.h"
#include "engine/object/Component.h"

namespace engine {

struct PointerEvent {
  int fingerId = 0;    // Touch::index
  Vec2 position;       // screen pixels
  Vec2 delta;          // movement since the previous frame
  Vec2 pressPosition;  // where the touch began
  bool canceled = false;  // OnPointerUp of a touch the system took away
};

class PointerHandler {
 public:
  static constexpr uint32_t kInterfaceFamily = kPointerHandlerFamily;

  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEvent&) {}
  virtual void OnDrag(const PointerEvent&) {}
  virtual void OnPointerUp(const PointerEvent&) {}
};

}  // namespace engine
