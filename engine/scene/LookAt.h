#pragma once
// Turns a node so that its forward (z) points at a world point, its up as close to `up` as it can
// be. A target at the node's own position leaves the rotation as it is.

#include "engine/math/Vec3.h"

namespace engine {

class SceneNode;

void LookAt(SceneNode& node, Vec3 target, Vec3 up = Vec3::Up());

}  // namespace engine
