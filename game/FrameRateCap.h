#pragma once
// Caps the application's frame rate at 60 on creation.

#include "engine/object/Component.h"

class FrameRateCap final : public engine::ComponentOf<FrameRateCap> {
 public:
  void OnCreate() override;
};
