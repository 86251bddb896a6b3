#pragma once

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/physics/PhysicsBodyId.h"

namespace engine {

// A ball joint with angular limits and an angular drive, as used between ragdoll parts.
// The joint frame is given in each body's own frame (its pose, not its shape centre); the joint
// holds the two anchors together and measures B's frame against A's frame. The frame's x axis is
// the twist axis, y and z are the swing axes.
struct JointDesc {
  PhysicsBodyId bodyA;  // the parent part
  PhysicsBodyId bodyB;  // the child part
  Vec3 anchorA;
  Quat frameA;
  Vec3 anchorB;
  Quat frameB;
  // Degrees. B's rotation relative to A reads as Rz(swing z) * Ry(swing y) * Rx(twist): the twist
  // within [twistMin, twistMax], the swing about y within +-swingY (at most 89) and about z within
  // +-swingZ. A zero range locks that axis. A part stops where it would cross a limit.
  float twistMin = -45.0f;
  float twistMax = 45.0f;
  float swingY = 45.0f;
  float swingZ = 45.0f;
  // Spring towards driveTarget (B's frame relative to A's frame), in N m per radian and
  // N m s per radian; 0 and 0 leave the joint free within its limits. Bullet caps the stiffness
  // at what one step can integrate stably for the parts' inertia, so past that cap a stiffer
  // drive holds no tighter.
  float driveStiffness = 0.0f;
  float driveDamping = 0.0f;
  Quat driveTarget;
  // Jointed parts usually overlap at the joint, so they do not collide with each other by default.
  bool collideConnected = false;
};

}  // namespace engine
