#pragma once
// How much a layout made for a reference resolution is scaled on the current screen: by the
// width's ratio (matchHeight 0), the height's (1), or a geometric blend of the two in between. A
// reference resolution with a side of 0 means no scaling (1).

#include "engine/math/Vec2.h"

namespace engine {

class Engine;

float ReferenceScale(const Engine& engine, Vec2 referenceResolution, float matchHeight);

}  // namespace engine
