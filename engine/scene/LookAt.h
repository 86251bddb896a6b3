#pragma once
// Turning a node to face a point: its forward (z) toward the point, its up as close to `up` as it
// can be. A point at the node's own position leaves the rotation as it is.

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

class SceneNode;

// The world rotation that looks from `from` toward `to`; `current` when the two points coincide.
Quat LookAt(Vec3 from, Vec3 to, Quat current = Quat::Identity(), Vec3 up = Vec3::Up());
// Sets the node's world rotation to look at the world point `target`.
void LookAt(SceneNode& node, Vec3 target, Vec3 up = Vec3::Up());

}  // namespace engine
