#pragma once
// What a component is told when its collider begins touching another one.

#include "engine/log/Log.h"
#include "engine/physics/ContactEvent.h"

namespace engine {

class Collider;
class PhysicsBody;
class SceneObject;

// One contact as the receiving collider sees it: `collider` is the other one, and each point lies
// on the other body's surface with its normal pointing from the other body towards the receiver.
// The pointers stay valid for the hook's call; keep a Ref to hold on to them longer.
struct Contact {
  Collider* collider = nullptr;
  SceneObject* otherObject = nullptr;
  PhysicsBody* physicsBody = nullptr;  // the other collider's physics body, if it has one
  // The other body's velocity minus the receiver's at the start of the delivery, centre of mass.
  Vec3 relativeVelocity;
  int contactCount = 0;
  ContactPoint contacts[kMaxContactPoints];

  // Out of range reads log a warning and give a zero point.
  ContactPoint GetContact(int i) const {
    if (i < 0 || i >= contactCount) {
      Log::Warning("Contact: contact index out of range");
      return {};
    }
    return contacts[i];
  }
};

}  // namespace engine
