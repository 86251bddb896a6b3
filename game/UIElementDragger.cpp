/*
 * Moves its own node to the pointer's position on each update between pointer down and pointer up.
 */
#include "game/UIElementDragger.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"

void UIElementDragger::OnPointerDown(const engine::PointerEvent&) { dragging = true; }

void UIElementDragger::OnPointerUp(const engine::PointerEvent&) { dragging = false; }

void UIElementDragger::OnUpdate() {
  if (!dragging) return;
  const engine::Input* input = GetEngine().Service<engine::Input>();
  if (!input) return;
  const engine::Vec2 p = input->PointerPosition();
  // No grab offset is kept: pressed 20 pixels from its position, the element jumps those 20
  // pixels.
  Node().SetPosition({p.x, p.y, 0.0f});
}

namespace {

const engine::RegisterComponent<UIElementDragger> kUIElementDraggerType{"UIElementDragger", [](auto&) {}};

}  // namespace
