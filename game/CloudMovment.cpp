/*
 * Places the node between two points by a sine of game time.
 */
#include "game/CloudMovment.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"

void CloudMovment::OnUpdate() {
  const double t = GetEngine().GetTime().GameTime();
  // Maps the sine from -1..1 to 0..1; at time 0 the share is 0.5, midway.
  const float share = static_cast<float>((std::sin(speed * t) + 1.0) * 0.5);
  Node().SetPosition(pos1 + (pos2 - pos1) * share);
}

namespace {

const engine::RegisterComponent<CloudMovment> kCloudMovmentType{"CloudMovment", [](auto& t) {
  t.Field("pos1", &CloudMovment::pos1);
  t.Field("pos2", &CloudMovment::pos2);
  t.Field("speed", &CloudMovment::speed);
}};

}  // namespace
