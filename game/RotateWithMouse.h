#pragma once
// While the primary pointer is held, turns its node by the pointer's per-frame movement.

#include "engine/object/Component.h"

class RotateWithMouse final : public engine::ComponentOf<RotateWithMouse> {
 public:
  float Speed = 5.0f;

  void OnUpdate() override;
};
