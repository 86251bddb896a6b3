/*
 * Works out the node's position from game time alone each frame, so the motion carries no state
 * between frames.
 */
#include "game/CloudMovment.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"

void CloudMovment::OnUpdate() {
  const double t = GetEngine().GetTime().GameTime();
  // Maps the sine's -1..1 to a share of 0..1: 0 is pos1, 1 is pos2, and at time 0 the node is
  // halfway.
  const float share = static_cast<float>((std::sin(speed * t) + 1.0) * 0.5);
  Node().SetPosition(pos1 + (pos2 - pos1) * share);
}

namespace {

const engine::RegisterComponent<CloudMovment> kCloudMovmentType{"CloudMovment", [](auto& t) {
  t.Field("pos1", &CloudMovment::pos1, "One end of the swing, a world position");
  t.Field("pos2", &CloudMovment::pos2, "The other end of the swing, a world position");
  t.Field("speed", &CloudMovment::speed,
      "Swing rate in radians per second of game time: one round trip takes 2*pi / speed seconds");
}};

}  // namespace
