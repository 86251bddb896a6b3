/*
 * Adds the pointer's movement to its node's Euler angles each frame, but only while the pointer is
 * held.
 */
#include "game/RotateWithMouse.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"

void RotateWithMouse::OnUpdate() {
  const engine::Input* input = GetEngine().Service<engine::Input>();
  if (!input || !input->PointerHeld()) return;
  // Vertical movement is negated for x: Mouse X 2 and Mouse Y 1 at Speed 5 add (-5, 10, 0).
  const engine::Vec3 turn{-input->GetAxis("Mouse Y"), input->GetAxis("Mouse X"), 0.0f};
  Node().SetEulerAngles(Node().EulerAngles() + turn * Speed);
}

namespace {

const engine::RegisterComponent<RotateWithMouse> kRotateWithMouseType{"RotateWithMouse", [](auto& t) {
  t.Field("Speed", &RotateWithMouse::Speed, "Degrees turned per unit of mouse movement while the pointer is held");
}};

}  // namespace
