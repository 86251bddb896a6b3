#pragma once
// A screen-space UI element that follows the pointer while it is pressed on it.

#include "engine/object/Component.h"
#include "engine/ui/PointerHandler.h"

class UIElementDragger final : public engine::ComponentOf<UIElementDragger>, public engine::PointerHandler {
 public:
  void OnPointerDown(const engine::PointerEvent& e) override;
  void OnPointerUp(const engine::PointerEvent& e) override;
  bool IsDragging() const { return dragging; }

  void OnUpdate() override;

 private:
  bool dragging = false;
};
