#pragma once

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

// Where a body's own frame is in the world (not its shape centre, not its centre of mass).
struct PhysicsPose {
  Vec3 position;
  Quat rotation;
};

// World-space bounds, collision margin included.
struct PhysicsAabb {
  Vec3 min;
  Vec3 max;
};

}  // namespace engine
