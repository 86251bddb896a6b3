#pragma once
// Code that works on bodies around each world step (ragdoll pins and muscles): called by the
// Physics service in the order the listeners were added.

namespace engine {

class PhysicsStepListener {
 public:
  virtual ~PhysicsStepListener() = default;
  // After kinematic bodies took their nodes' poses, right before the world step of h seconds.
  virtual void BeforePhysicsStep(float h) = 0;
  // After the step, once dynamic bodies have written their nodes, before contacts are delivered.
  virtual void AfterPhysicsStep(float /*h*/) {}
};

}  // namespace engine
