#include "engine/physics/PhysicsWorld.h"

#include <cmath>

#include "engine/log/Log.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/PhysicsWorldState.h"

namespace engine {
namespace detail {

PhysicsWorldState::PhysicsWorldState() : gravity(ToBt(PhysicsWorld::kDefaultGravity)) {
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&pairFilter);
  world.setGravity(gravity);
  // Room for a level's bodies and joints from the start: bodies made, remade and switched during
  // play (ragdolls built when an enemy comes on, followers, disabled parts) do not grow the lists.
  constexpr size_t kBodyRoom = 512;
  constexpr size_t kJointRoom = 256;
  bodies.reserve(kBodyRoom);
  freeBodies.reserve(kBodyRoom);
  pendingTargets.reserve(kBodyRoom);
  joints.reserve(kJointRoom);
  freeJoints.reserve(kJointRoom);
  scratchJoints.reserve(kJointRoom);
}

// The Bullet world holds plain pointers to objects owned by these records, so whatever is still
// registered is taken out, joints before bodies.
PhysicsWorldState::~PhysicsWorldState() {
  for (JointRecord& j : joints) {
    if (j.alive && j.inWorld) world.removeConstraint(j.constraint.get());
  }
  for (BodyRecord& r : bodies) {
    if (r.alive && r.enabled) world.removeRigidBody(r.body.get());
  }
}

// The index picks the slot and the generation proves it is still the same body: after slot 3 goes
// from generation 1 to 2, the handle {3, 1} gives null. The pointer goes into a growing vector, so
// do not keep it across CreateBody.
BodyRecord* PhysicsWorldState::Find(PhysicsBodyId id) {
  if (id.index >= bodies.size()) return nullptr;
  BodyRecord& r = bodies[id.index];
  return r.alive && r.generation == id.generation ? &r : nullptr;
}

const BodyRecord* PhysicsWorldState::Find(PhysicsBodyId id) const {
  return const_cast<PhysicsWorldState*>(this)->Find(id);
}

BodyRecord* PhysicsWorldState::Require(PhysicsBodyId id) {
  BodyRecord* r = Find(id);
  if (!r) Log::Warning("PhysicsWorld: invalid body handle");
  return r;
}

const BodyRecord* PhysicsWorldState::Require(PhysicsBodyId id) const {
  return const_cast<PhysicsWorldState*>(this)->Require(id);
}

JointRecord* PhysicsWorldState::Find(PhysicsJointId id) {
  if (id.index >= joints.size()) return nullptr;
  JointRecord& j = joints[id.index];
  return j.alive && j.generation == id.generation ? &j : nullptr;
}

const JointRecord* PhysicsWorldState::Find(PhysicsJointId id) const {
  return const_cast<PhysicsWorldState*>(this)->Find(id);
}

JointRecord* PhysicsWorldState::Require(PhysicsJointId id) {
  JointRecord* j = Find(id);
  if (!j) Log::Warning("PhysicsWorld: invalid joint handle");
  return j;
}

const JointRecord* PhysicsWorldState::Require(PhysicsJointId id) const {
  return const_cast<PhysicsWorldState*>(this)->Require(id);
}

void PhysicsWorldState::Insert(BodyRecord& record) {
  btRigidBody& body = *record.body;
  // Re-entering the world is a teleport: no velocity from where the body was before.
  body.setInterpolationWorldTransform(body.getWorldTransform());
  world.addRigidBody(&body);
  ApplyGravity(record);
  if (record.type == PhysicsBodyType::Kinematic) body.forceActivationState(DISABLE_DEACTIVATION);
  if (record.type == PhysicsBodyType::Dynamic) body.activate(true);

  // The slot comes from the record's address, so the record must be an element of bodies and not a
  // copy.
  const auto self = static_cast<uint32_t>(&record - bodies.data());
  JointsOf(self, scratchJoints);
  for (uint32_t index : scratchJoints) {
    JointRecord& j = joints[index];
    const uint32_t other = j.bodyA == self ? j.bodyB : j.bodyA;
    // A joint returns only when both ends are enabled; if the other body is still out, its own
    // Insert adds the joint later. Bullet's parameter means "disable collisions", hence the
    // negation.
    if (!j.inWorld && bodies[other].enabled) {
      world.addConstraint(j.constraint.get(), !j.collideConnected);
      j.inWorld = true;
    }
  }
}

// Joints leave before the body so that no active constraint refers to a body outside the world.
// The constraint objects stay alive in their records, ready for Insert.
void PhysicsWorldState::Remove(BodyRecord& record) {
  const auto self = static_cast<uint32_t>(&record - bodies.data());
  JointsOf(self, scratchJoints);
  for (uint32_t index : scratchJoints) {
    JointRecord& j = joints[index];
    if (j.inWorld) {
      world.removeConstraint(j.constraint.get());
      j.inWorld = false;
    }
  }
  world.removeRigidBody(record.body.get());
}

void PhysicsWorldState::ApplyGravity(BodyRecord& record) const {
  btRigidBody& body = *record.body;
  if (record.gravityEnabled) {
    body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(gravity);
  } else {
    // The flag stops Bullet's own setGravity and addRigidBody from overwriting the zero vector.
    body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    body.setGravity(btVector3(0, 0, 0));
  }
}

void PhysicsWorldState::DestroyJoint(uint32_t index) {
  JointRecord& j = joints[index];
  if (j.inWorld) world.removeConstraint(j.constraint.get());
  // A sleeping part that the joint was holding up must wake, or it would hang in place.
  bodies[j.bodyA].body->activate(true);
  bodies[j.bodyB].body->activate(true);
  j.constraint.reset();
  j.alive = false;
  j.inWorld = false;
  // Wrapping round from 0xFFFFFFFF skips 0, which marks the null handle.
  if (++j.generation == 0) j.generation = 1;
  freeJoints.push_back(index);
  --jointCount;
}

void PhysicsWorldState::JointsOf(uint32_t bodyIndex, std::vector<uint32_t>& out) const {
  out.clear();
  for (uint32_t i = 0; i < joints.size(); ++i) {
    const JointRecord& j = joints[i];
    if (j.alive && (j.bodyA == bodyIndex || j.bodyB == bodyIndex)) out.push_back(i);
  }
}

// Rebuilding the proxy discards the pairs and cached contacts made before; a disabled body has no
// proxy to rebuild.
void PhysicsWorldState::DropPairs(BodyRecord& record) {
  if (record.enabled) world.refreshBroadphaseProxy(record.body.get());
}

}  // namespace detail

PhysicsWorld::PhysicsWorld() : state_(std::make_unique<detail::PhysicsWorldState>()) {}

PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::SetGravity(Vec3 gravity) {
  state_->gravity = detail::ToBt(gravity);
  state_->world.setGravity(state_->gravity);
  // Bodies outside the world or with gravity switched off keep theirs.
  for (detail::BodyRecord& r : state_->bodies) {
    // world.setGravity also passes over sleeping bodies, so every live record is set here, enabled
    // or not.
    if (r.alive) state_->ApplyGravity(r);
  }
}

Vec3 PhysicsWorld::GetGravity() const { return detail::FromBt(state_->gravity); }

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
  if (state_->layers.Set(a, b, collide)) state_->layersChanged = true;
}

bool PhysicsWorld::LayersCollide(int a, int b) const { return state_->layers.Collide(a, b); }

void PhysicsWorld::Step(float h) {
  if (!(h > 0.0f) || !std::isfinite(h)) {
    Log::Warning("PhysicsWorld: the step must be a positive time");
    return;
  }
  detail::PhysicsWorldState& s = *state_;
  if (s.layersChanged) {
    // The broadphase only asks the filter when a pair first overlaps: rebuilding every proxy makes
    // it ask again under the new table.
    for (detail::BodyRecord& r : s.bodies) {
      if (r.alive && r.enabled) s.world.refreshBroadphaseProxy(r.body.get());
    }
    s.layersChanged = false;
  }
  // A kinematic body travels to its target during the step, like the dynamic bodies it meets: it
  // is found where it starts, pushes with the velocity that reaches the target, and ends there.
  // Bullet instead derives that velocity from the interpolation pose to the current one and never
  // moves the body itself, so the interpolation pose is put one step behind, and the body is
  // placed at its target after the step.
  for (uint32_t index : s.pendingTargets) {
    detail::BodyRecord& r = s.bodies[index];
    // Entries can be out of date: destroying the body or calling SetPose clears the flag but
    // leaves the index in the list.
    if (!r.alive || !r.targetPending) continue;
    btRigidBody& body = *r.body;
    const btTransform target = detail::CenterTransform(r.targetPosition, r.targetRotation, r.center);
    if (!r.enabled) {
      r.targetPending = false;
      body.setWorldTransform(target);
      body.setInterpolationWorldTransform(target);
      continue;
    }
    const btTransform& now = body.getWorldTransform();
    // With the body at x = 2 and the target at x = 5, the pose behind lies at x = -1. Over a step
    // of 0.5 s Bullet then derives (2 - -1) / 0.5 = 6 units per second, just what reaches the
    // target. The rotation is stepped back the same way.
    const btQuaternion turn = target.getRotation() * now.getRotation().inverse();
    btTransform behind;
    behind.setOrigin(now.getOrigin() * 2 - target.getOrigin());
    behind.setRotation(turn.inverse() * now.getRotation());
    body.setInterpolationWorldTransform(behind);
  }
  // No substeps: h is the step.
  s.world.stepSimulation(h, 0, h);
  for (uint32_t index : s.pendingTargets) {
    detail::BodyRecord& r = s.bodies[index];
    if (!r.alive || !r.targetPending) continue;
    // Clearing the flag also makes a second entry for the same body harmless.
    r.targetPending = false;
    const btTransform target = detail::CenterTransform(r.targetPosition, r.targetRotation, r.center);
    r.body->setWorldTransform(target);
    // With both poses equal, a later step without a new target derives zero velocity.
    r.body->setInterpolationWorldTransform(target);
    s.world.updateSingleAabb(r.body.get());
  }
  s.pendingTargets.clear();
  s.contacts.Update(s.dispatcher, s.bodies);
}

std::span<const ContactEvent> PhysicsWorld::ContactEnters() const { return state_->contacts.Enters(); }

std::span<const ContactEvent> PhysicsWorld::ContactExits() const { return state_->contacts.Exits(); }

}  // namespace engine
