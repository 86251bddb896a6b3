#pragma once
// Spins its node about the vertical axis at 100 degrees per second of game time.

#include "engine/math/Vec3.h"
#include "engine/object/Component.h"

class Rotate final : public engine::ComponentOf<Rotate> {
 public:
  void OnFirstFrame() override;
  void OnUpdate() override;

 private:
  engine::Vec3 angle;
};
