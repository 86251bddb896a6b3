#pragma once
// A half-line in world space: casts start at `origin` and run along the unit `direction`.

#include "engine/math/Vec3.h"

namespace engine {

struct Ray {
  Vec3 origin;
  Vec3 direction = Vec3::Forward();

  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
