#pragma once
// Pointer look: while the primary pointer is held, the direction from the press point pitches this
// node within -10..20 degrees and yaws the body, whose yaw is then snapped into the level's sector.

#include "engine/math/Vec3.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/object/NodeRef.h"

namespace engine {
class OnScreenJoystick;
}

class MouseLook final : public engine::ComponentOf<MouseLook> {
 public:
  float mouseSensitivity = 100.0f;
  engine::NodeRef playerBody;
  engine::Ref<engine::OnScreenJoystick> variableJoystick;  // not read
  engine::Vec3 initPos;

  engine::Vec3 GetCameraRotation() const;

  void OnUpdate() override;

 private:
  float xRotation = 0.0f;
  float yRotation = 0.0f;
};
