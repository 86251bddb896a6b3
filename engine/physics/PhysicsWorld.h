#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/physics/ContactEvent.h"
#include "engine/physics/JointDesc.h"
#include "engine/physics/PhysicsBodyDesc.h"
#include "engine/physics/PhysicsBodyId.h"
#include "engine/physics/PhysicsPose.h"
#include "engine/physics/RaycastResult.h"

namespace engine {

namespace detail {
struct PhysicsWorldState;
}

// The rigid-body world: bodies and joints reached through checked handles, one simulation step per
// Step call, contact enter and exit events, and nearest-hit casts.
//
// Misuse (a stale handle, a bad description, a request the body's type cannot take) writes one
// warning to the log and is dropped; getters then return a neutral value.
class PhysicsWorld {
 public:
  static constexpr Vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};

  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // --- Bodies ---------------------------------------------------------------------------------
  // Returns the null handle when the description is refused.
  PhysicsBodyId CreateBody(const PhysicsBodyDesc& desc);
  // Also destroys the body's joints. The body takes part in no later contact event.
  void DestroyBody(PhysicsBodyId body);
  bool IsValid(PhysicsBodyId body) const;
  int BodyCount() const;

  // A disabled body leaves the world: no contacts, no cast hits, its joints idle.
  void SetEnabled(PhysicsBodyId body, bool enabled);
  bool IsEnabled(PhysicsBodyId body) const;

  // Two bodies that never touch each other whatever their layers, such as the parts of one ragdoll
  // that share no joint (jointed parts already pass through each other).
  void SetCollisionIgnored(PhysicsBodyId a, PhysicsBodyId b, bool ignored);
  // Bodies that share a nonzero group never touch each other, whatever their layers: the parts of
  // one ragdoll and the colliders on its root, without a pair list that grows with the square of
  // the part count. 0, the default, is no group. Casts do not look at groups.
  void SetCollisionGroup(PhysicsBodyId body, int group);
  int GetCollisionGroup(PhysicsBodyId body) const;

  PhysicsBodyType GetType(PhysicsBodyId body) const;
  // Kinematic to dynamic (a ragdoll going limp) keeps the velocity the body was moving with;
  // dynamic to kinematic stops it. Static bodies cannot switch.
  void SetKinematic(PhysicsBodyId body, bool kinematic);
  bool IsTrigger(PhysicsBodyId body) const;
  uint64_t GetUserValue(PhysicsBodyId body) const;
  void SetUserValue(PhysicsBodyId body, uint64_t value);
  int GetLayer(PhysicsBodyId body) const;
  void SetLayer(PhysicsBodyId body, int layer);

  PhysicsPose GetPose(PhysicsBodyId body) const;
  // Teleports: no velocity is derived from the jump, and a pending kinematic target is dropped.
  void SetPose(PhysicsBodyId body, Vec3 position, Quat rotation);
  // Kinematic bodies only: the pose the body travels to during the next Step, with the velocity
  // that move implies, so that it pushes the dynamic bodies in its way. Like every body, it meets
  // others where it starts the step and ends the step at its target.
  void SetKinematicTarget(PhysicsBodyId body, Vec3 position, Quat rotation);
  // World position of the centre of mass (the shape centre).
  Vec3 GetCenterOfMass(PhysicsBodyId body) const;
  PhysicsAabb GetAabb(PhysicsBodyId body) const;

  // Velocities are of the centre of mass; angular velocity is in radians per second about world
  // axes. Setters and the impulse and force calls act on dynamic bodies and wake them; on static
  // and kinematic bodies they quietly do nothing (a knock-back on a part still pinned to its
  // animation is no misuse).
  Vec3 GetLinearVelocity(PhysicsBodyId body) const;
  void SetLinearVelocity(PhysicsBodyId body, Vec3 velocity);
  Vec3 GetAngularVelocity(PhysicsBodyId body) const;
  void SetAngularVelocity(PhysicsBodyId body, Vec3 velocity);
  void ApplyImpulse(PhysicsBodyId body, Vec3 impulse);
  void ApplyImpulseAtPoint(PhysicsBodyId body, Vec3 impulse, Vec3 worldPoint);
  // Forces and torques act during the next Step only.
  void ApplyForce(PhysicsBodyId body, Vec3 force);
  void ApplyForceAtPoint(PhysicsBodyId body, Vec3 force, Vec3 worldPoint);
  void ApplyTorque(PhysicsBodyId body, Vec3 torque);
  void WakeUp(PhysicsBodyId body);
  // Dynamic bodies only: asleep now, at rest, as if it had been still long enough. A sleeping body
  // costs the solver nothing until a setter, an impulse or an awake body touching it wakes it.
  void Sleep(PhysicsBodyId body);
  bool IsSleeping(PhysicsBodyId body) const;
  void SetGravityEnabled(PhysicsBodyId body, bool enabled);
  bool IsGravityEnabled(PhysicsBodyId body) const;
  // Mass must be positive; the inertia follows the shape.
  void SetMass(PhysicsBodyId body, float mass);
  float GetMass(PhysicsBodyId body) const;
  void SetDamping(PhysicsBodyId body, float linear, float angular);

  // --- World ----------------------------------------------------------------------------------
  void SetGravity(Vec3 gravity);
  Vec3 GetGravity() const;
  // Symmetric; applies to contacts between every pair of body types except static with static,
  // so kinematic bodies touch kinematic and static ones when their layers collide.
  void SetLayerCollision(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;

  // Exactly one simulation step of h seconds, then the contact events of that step. Contacts are
  // found where the bodies were at the start of the step.
  void Step(float h);
  // Pairs that began touching (a point at distance <= 0) in the last step, ordered by body index.
  std::span<const ContactEvent> ContactEnters() const;
  // Pairs that stopped touching in the last step (also when one body was disabled), without points.
  std::span<const ContactEvent> ContactExits() const;

  // --- Casts ----------------------------------------------------------------------------------
  // Nearest hit along direction (need not be unit) within maxDistance, against bodies whose layer
  // bit is in layerMask. A body the ray starts inside (or the sphere overlaps at its start) is
  // never hit; triggers only with QueryTriggers::Collide.
  std::optional<RaycastResult> RayCast(Vec3 origin, Vec3 direction, float maxDistance,
                                       uint32_t layerMask = kAllPhysicsLayers,
                                       QueryTriggers triggers = QueryTriggers::Ignore) const;
  std::optional<RaycastResult> SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                          uint32_t layerMask = kAllPhysicsLayers,
                                          QueryTriggers triggers = QueryTriggers::Ignore) const;

  // --- Joints ---------------------------------------------------------------------------------
  PhysicsJointId CreateJoint(const JointDesc& desc);
  void DestroyJoint(PhysicsJointId joint);
  bool IsValid(PhysicsJointId joint) const;
  int JointCount() const;
  // Rotation of B's joint frame relative to A's that the drive pulls towards.
  void SetJointDriveTarget(PhysicsJointId joint, Quat target);
  // 0 and 0 switch the drive off (a limp joint).
  void SetJointDrive(PhysicsJointId joint, float stiffness, float damping);
  // Current rotation of B's joint frame relative to A's.
  Quat GetJointRotation(PhysicsJointId joint) const;
  // A switched-off joint stays made but holds nothing and costs the solver nothing (a ragdoll whose
  // parts are all pinned to an animation needs no joints); switching it on wakes both bodies.
  void SetJointEnabled(PhysicsJointId joint, bool enabled);
  bool IsJointEnabled(PhysicsJointId joint) const;

 private:
  std::unique_ptr<detail::PhysicsWorldState> state_;
};

}  // namespace engine
