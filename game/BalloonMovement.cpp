#include "game/BalloonMovement.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"

void BalloonMovement::OnUpdate() {
  // Ping-pong in double: game time grows without bound and float would lose the fraction.
  const double t = std::fmod(GetEngine().GetTime().GameTime(), 4.0);
  const float x = static_cast<float>(2.0 - std::fabs(t - 2.0));
  engine::Vec3 p = Node().Position();
  p.x = x;
  Node().SetPosition(p);
}

namespace {

const engine::RegisterComponent<BalloonMovement> kBalloonMovementType{"BalloonMovement", [](auto&) {}};

}  // namespace
