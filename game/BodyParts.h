#pragma once
// One muscle of an enemy's ragdoll rig paired with the knock-back strength of hits on that part.

namespace engine {
struct Muscle;
}

struct BodyParts {
  float hitForce = 0.0f;
  // Into the rig's muscle list (which never resizes); set on the enemy's first frame, valid while
  // its rig lives.
  engine::Muscle* muscle = nullptr;
};
