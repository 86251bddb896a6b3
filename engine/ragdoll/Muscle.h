#pragma once
// One body part of a RagdollRig: its physical part (a PhysicsBody and Collider on a node named like
// the muscle), the animated target node it follows, and how hard it follows.
//
// pinWeight pulls the part towards the target's world pose; muscleWeight and muscleDamper scale
// the joint's drive towards the target's rotation relative to its parent muscle's target. All
// three are 0..1 in normal use.

#include <string>

#include "engine/math/Vec3.h"
#include "engine/object/Handle.h"
#include "engine/object/NodeRef.h"

namespace engine {

class Collider;
class PhysicsBody;

struct Muscle {
  std::string name;
  float pinWeight = 1.0f;
  float muscleWeight = 1.0f;
  float muscleDamper = 1.0f;

  Ref<PhysicsBody> physicsBody;  // the physical part
  Ref<Collider> collider;    // its collider; either of the two is enough, the rig finds the other
  NodeRef target;            // the animated target

  // The muscle this one hangs from (a joint at this part's node origin), -1 for the root part.
  int parent = -1;
  // Joint limits in degrees, about the twist axis (in this part's frame, along the bone) and the
  // two axes across it, centred on the pose the parts had when the joints were made.
  Vec3 twistAxis{0.0f, 1.0f, 0.0f};
  float twistMin = -30.0f;
  float twistMax = 30.0f;
  float swingY = 30.0f;
  float swingZ = 30.0f;
};

}  // namespace engine
