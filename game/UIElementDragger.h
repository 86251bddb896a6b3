#pragma once
// A screen-space UI element that follows the pointer while it is pressed on it.

#include "engine/object/Component.h"

class UIElementDragger final : public engine::ComponentOf<UIElementDragger> {
 public:
  void OnPointerDown();
  void OnPointerUp();
  bool IsDragging() const { return dragging; }

  void OnUpdate() override;

 private:
  bool dragging = false;
};
