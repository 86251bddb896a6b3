#pragma once
// Turns a node so that its forward (z) points at a world point, its up as close to `up` as it can
// be. A target at the node's own position leaves the rotation as it is.

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

class SceneNode;

void LookAt(SceneNode& node, Vec3 target, Vec3 up = Vec3::Up());
// The world rotation that looks from `from` toward `to`; `current` when the two points coincide.
// For code that blends toward the look instead of snapping to it.
Quat LookAt(Vec3 from, Vec3 to, Quat current, Vec3 up = Vec3::Up());

}  // namespace engine
