#pragma once
// Moves its node's world x back and forth between 0 and 2 with game time; y and z stay.

#include "engine/object/Component.h"

class BalloonMovement final : public engine::ComponentOf<BalloonMovement> {
 public:
  void OnUpdate() override;
};
