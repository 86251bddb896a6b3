#pragma once
// Swings its node smoothly between two world points, period 2*pi / speed seconds of game time.

#include "engine/math/Vec3.h"
#include "engine/object/Component.h"

class CloudMovment final : public engine::ComponentOf<CloudMovment> {
 public:
  engine::Vec3 pos1;
  engine::Vec3 pos2;
  float speed = 1.0f;

  void OnUpdate() override;
};
