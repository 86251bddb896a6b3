#pragma once
// Makes the first collider of its object a moving body: dynamic (moved by the simulation, which
// then moves the node) or, while `isKinematic`, kinematic (following the node, pushing what it
// meets). Switching `isKinematic` at run time is how a part goes limp or is taken back.
//
// The editor values may also be written directly at run time; they take effect at the next step.
// The setters take effect at once. Velocity and impulse calls act on dynamic bodies only and do
// nothing without a body. A PhysicsBody acts for as long as it exists: its enabled flag is ignored.

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/physics/PhysicsBodyId.h"

namespace engine {

class Collider;
class PhysicsWorld;

enum class ForceMode {
  Impulse,  // a change of momentum now (N s)
  Force,    // a force acting through the next step (N)
};

class PhysicsBody final : public ComponentOf<PhysicsBody> {
 public:
  // Editor values.
  float mass = 1.0f;
  float drag = 0.0f;          // linear damping, 0..1 of the velocity lost per second
  float angularDrag = 0.05f;  // angular damping, likewise
  bool useGravity = true;
  bool isKinematic = false;

  PhysicsBody() = default;
  // A copy (cloning) takes the editor values, never the body.
  PhysicsBody(const PhysicsBody& other);

  // The collider whose body this physics body drives, once it has one.
  Collider* MainCollider() const;
  PhysicsBodyId Body() const;
  bool HasBody() const { return !Body().IsNull(); }

  // Of the centre of mass, in world space; angular in radians per second about world axes.
  Vec3 Velocity() const;
  void SetVelocity(Vec3 velocity);
  Vec3 AngularVelocity() const;
  void SetAngularVelocity(Vec3 velocity);
  Vec3 WorldCenterOfMass() const;

  void AddForce(Vec3 amount, ForceMode mode = ForceMode::Impulse);
  // At a world point: off the centre of mass it also spins the body.
  void AddForceAtPosition(Vec3 amount, Vec3 worldPoint, ForceMode mode = ForceMode::Impulse);

  void SetKinematic(bool kinematic);
  void SetMass(float value);
  void SetUseGravity(bool enabled);
  void SetDrag(float linear, float angular);
  void WakeUp();
  bool IsSleeping() const;

  // Moves the body and its node to a world pose at once, without sweeping what lies between.
  void Teleport(Vec3 position, Quat rotation);

  void OnEnable() override;
  void OnDestroy() override;

 private:
  friend class Physics;
  PhysicsWorld* World() const;

  Ref<Collider> main_;
  // The editor values last given to the body, to see direct writes.
  float appliedMass_ = 0.0f;
  float appliedDrag_ = 0.0f;
  float appliedAngularDrag_ = 0.0f;
  bool appliedGravity_ = true;
  bool appliedKinematic_ = false;
};

}  // namespace engine
