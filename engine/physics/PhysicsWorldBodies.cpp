// Body creation, destruction and per-body state of PhysicsWorld.
#include <algorithm>
#include <cmath>

#include "engine/log/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/BulletConvert.h"
#include "engine/physics/detail/PhysicsWorldState.h"
#include "engine/physics/detail/ShapeBuilder.h"

namespace engine {
namespace {

using detail::BodyRecord;
using detail::FromBt;
using detail::ToBt;

// False when any component is NaN or infinite. Callers test positions with it before anything is
// written, so a refused call leaves the state as it was.
bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Accepts null, so the result of Require can be passed straight in and one test covers both a
// stale handle and a body of another type.
bool IsDynamic(const BodyRecord* r) { return r && r->type == PhysicsBodyType::Dynamic; }

// Reads r.shape, so the record must own its shape before this is called. The inertia grows with
// the mass and has to be computed again whenever the mass changes.
btVector3 InertiaOf(const BodyRecord& r, float mass) {
  btVector3 inertia(0, 0, 0);
  r.shape->calculateLocalInertia(mass, inertia);
  return inertia;
}

// Bullet marks every massless body static; a kinematic body must not be, or the pair filter would
// keep it away from static bodies and the world would let it sleep.
void MakeKinematic(btRigidBody& body) {
  // With zero mass, setMassProps itself raises CF_STATIC_OBJECT, so the flag has to be cleared
  // after this call and not before it.
  body.setMassProps(0.0f, btVector3(0, 0, 0));
  body.setCollisionFlags((body.getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
                         btCollisionObject::CF_KINEMATIC_OBJECT);
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
}

void MakeDynamic(btRigidBody& body, float mass, const btVector3& inertia) {
  body.setCollisionFlags(body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
  body.setMassProps(mass, inertia);
  // setMassProps stores only the inertia in the body's own axes. The world-space tensor the solver
  // uses depends on the current rotation too and is rebuilt here.
  body.updateInertiaTensor();
  // The forced form replaces whatever activation state is set, even one that setActivationState
  // would leave alone, such as DISABLE_DEACTIVATION. The zeroed timer then starts the wait for
  // sleep afresh.
  body.forceActivationState(ACTIVE_TAG);
  body.setDeactivationTime(0.0f);
}

}  // namespace

// Every check that can refuse the description, the shape build included, runs before a slot is
// taken, so a refusal leaves the body list and the free list untouched.
PhysicsBodyId PhysicsWorld::CreateBody(const PhysicsBodyDesc& desc) {
  detail::PhysicsWorldState& s = *state_;
  if (!PhysicsLayerMatrix::IsValidLayer(desc.layer)) {
    Log::Warning("PhysicsWorld: layer out of range");
    return {};
  }
  // NaN fails the first comparison and infinity the second. The mass of a kinematic body is not
  // tested here; SetKinematic looks at it when the body is to become dynamic.
  if (desc.type == PhysicsBodyType::Dynamic && !(desc.mass > 0.0f && std::isfinite(desc.mass))) {
    Log::Warning("PhysicsWorld: a dynamic body needs a positive mass");
    return {};
  }
  if (!Finite(desc.position) || !Finite(desc.center)) {
    Log::Warning("PhysicsWorld: a body needs a finite position");
    return {};
  }
  // The shape goes into a temporary record first and is moved into the real slot only once it has
  // been built.
  BodyRecord built;
  if (!detail::BuildShape(desc.shape, desc.type == PhysicsBodyType::Static, built)) return {};

  uint32_t index;
  // The slot freed last is reused first. Its generation is left as DestroyBody advanced it: if the
  // old body's handle was index 1, generation 4, the new one is index 1, generation 5.
  if (!s.freeBodies.empty()) {
    index = s.freeBodies.back();
    s.freeBodies.pop_back();
  } else {
    index = static_cast<uint32_t>(s.bodies.size());
    s.bodies.emplace_back();
  }
  BodyRecord& r = s.bodies[index];
  r.shape = std::move(built.shape);
  r.mesh = std::move(built.mesh);
  r.alive = true;
  r.type = desc.type;
  r.center = desc.center;
  // A kinematic body keeps its described mass in the record although Bullet is given 0 below;
  // SetKinematic needs it to make the body dynamic later.
  r.mass = desc.type == PhysicsBodyType::Static ? 0.0f : desc.mass;
  r.userValue = desc.userValue;
  r.layer = desc.layer;
  r.isTrigger = desc.isTrigger;
  r.enabled = true;
  r.gravityEnabled = desc.gravityEnabled;
  r.targetPending = false;

  const bool dynamic = desc.type == PhysicsBodyType::Dynamic;
  const float mass = dynamic ? desc.mass : 0.0f;
  btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, r.shape.get(),
                                                dynamic ? InertiaOf(r, mass) : btVector3(0, 0, 0));
  // Bullet's transform is that of the shape centre, not of the body's origin. With position (0, 1,
  // 0), no rotation and centre (0, 0.5, 0), the Bullet body sits at (0, 1.5, 0); GetPose converts
  // back.
  info.m_startWorldTransform = detail::CenterTransform(desc.position, desc.rotation, desc.center);
  info.m_linearDamping = desc.linearDamping;
  info.m_angularDamping = desc.angularDamping;
  info.m_friction = desc.friction;
  info.m_restitution = desc.restitution;
  r.body = std::make_unique<btRigidBody>(info);
  btRigidBody& body = *r.body;
  // The three user indices carry the slot, the layer and the collision group. The layer is also in
  // the record, so SetLayer must change both; the group is stored only here.
  body.setUserIndex(static_cast<int>(index));
  body.setUserIndex2(desc.layer);
  body.setUserIndex3(0);
  if (desc.type == PhysicsBodyType::Kinematic) MakeKinematic(body);
  // Contacts are still detected, but the solver does not push anything apart. The flag is added to
  // the present ones so that a kinematic trigger stays kinematic.
  if (desc.isTrigger) {
    body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
  }
  // Comes last because the body must enter the world with its final flags, layer and group, which
  // decide how it is filed and paired.
  s.Insert(r);
  ++s.bodyCount;
  return {index, r.generation};
}

void PhysicsWorld::DestroyBody(PhysicsBodyId id) {
  detail::PhysicsWorldState& s = *state_;
  BodyRecord* r = s.Require(id);
  if (!r) return;
  // The indices are collected before any joint is destroyed, so the loop does not walk a list that
  // is changing. Joints go first because a Bullet constraint refers to both of its bodies.
  s.JointsOf(id.index, s.scratchJoints);
  for (uint32_t joint : s.scratchJoints) s.DestroyJoint(joint);
  if (r->enabled) s.world.removeRigidBody(r->body.get());
  // Other bodies must not keep this one's address in their ignore lists: a later body could get it.
  std::erase_if(s.ignoredPairs, [&](const std::pair<uint32_t, uint32_t>& p) {
    if (p.first != id.index && p.second != id.index) return false;
    const uint32_t other = p.first == id.index ? p.second : p.first;
    // The partner still has a body, since destroying either one erases the pair. For body 3 with
    // pairs (1, 3) and (3, 5), the lists of 1 and 5 are cleaned; body 3's own list goes with it.
    s.bodies[other].body->setIgnoreCollisionCheck(r->body.get(), false);
    return true;
  });
  // The index will be reused, so contacts remembered under it must not pass to the next body in
  // this slot.
  s.contacts.Forget(id.index);
  // The body goes before its shape because it holds a plain pointer to it.
  r->body.reset();
  r->shape.reset();
  r->mesh.reset();
  r->alive = false;
  r->targetPending = false;
  // The new generation makes handles to the old body stale. On wrap-around 0 is skipped, so no
  // reused slot hands out generation 0.
  if (++r->generation == 0) r->generation = 1;
  s.freeBodies.push_back(id.index);
  --s.bodyCount;
}

bool PhysicsWorld::IsValid(PhysicsBodyId id) const { return state_->Find(id) != nullptr; }

int PhysicsWorld::BodyCount() const { return state_->bodyCount; }

void PhysicsWorld::SetEnabled(PhysicsBodyId id, bool enabled) {
  BodyRecord* r = state_->Require(id);
  // Skipping a call that changes nothing keeps Insert and Remove strictly alternating, so a body
  // is not added to the world twice.
  if (!r || r->enabled == enabled) return;
  // The record's flag must be set before Insert, which looks at it for the joints.
  r->enabled = enabled;
  if (enabled) {
    state_->Insert(*r);
  } else {
    state_->Remove(*r);
  }
}

bool PhysicsWorld::IsEnabled(PhysicsBodyId id) const {
  const BodyRecord* r = state_->Require(id);
  return r && r->enabled;
}

void PhysicsWorld::SetCollisionIgnored(PhysicsBodyId a, PhysicsBodyId b, bool ignored) {
  detail::PhysicsWorldState& s = *state_;
  BodyRecord* ra = s.Require(a);
  BodyRecord* rb = s.Require(b);
  if (!ra || !rb || ra == rb) return;
  // The smaller index goes first, so (7, 2) and (2, 7) share the single entry (2, 7).
  const std::pair<uint32_t, uint32_t> key{std::min(a.index, b.index), std::max(a.index, b.index)};
  const auto found = std::find(s.ignoredPairs.begin(), s.ignoredPairs.end(), key);
  // Past this line the pair is known to need a change: it is absent when it is to be added, and
  // found is a real entry when it is to be erased.
  if ((found != s.ignoredPairs.end()) == ignored) return;
  if (ignored) {
    s.ignoredPairs.push_back(key);
  } else {
    s.ignoredPairs.erase(found);
  }
  // Bullet keeps an ignore list in each body, so both sides are told and the answer does not
  // depend on which one is asked.
  ra->body->setIgnoreCollisionCheck(rb->body.get(), ignored);
  rb->body->setIgnoreCollisionCheck(ra->body.get(), ignored);
  if (ignored) s.DropPairs(*ra);
}

void PhysicsWorld::SetCollisionGroup(PhysicsBodyId id, int group) {
  BodyRecord* r = state_->Require(id);
  // A disabled body only has its number changed; it has no pairs to filter until it is inserted
  // again.
  if (!r || r->body->getUserIndex3() == group) return;
  r->body->setUserIndex3(group);
  // Pairs made under the old group must be filtered again.
  if (r->enabled) state_->world.refreshBroadphaseProxy(r->body.get());
}

int PhysicsWorld::GetCollisionGroup(PhysicsBodyId id) const {
  const BodyRecord* r = state_->Require(id);
  return r ? r->body->getUserIndex3() : 0;
}

PhysicsBodyType PhysicsWorld::GetType(PhysicsBodyId id) const {
  const BodyRecord* r = state_->Require(id);
  return r ? r->type : PhysicsBodyType::Static;
}

void PhysicsWorld::SetKinematic(PhysicsBodyId id, bool kinematic) {
  BodyRecord* r = state_->Require(id);
  if (!r) return;
  if (r->type == PhysicsBodyType::Static) {
    Log::Warning("PhysicsWorld: a static body cannot become kinematic or dynamic");
    return;
  }
  const PhysicsBodyType wanted = kinematic ? PhysicsBodyType::Kinematic : PhysicsBodyType::Dynamic;
  if (r->type == wanted) return;
  // Tested before the body is taken out of the world, so a refusal leaves it in place and still
  // kinematic. A body created kinematic with mass 0 needs SetMass first.
  if (!kinematic && !(r->mass > 0.0f)) {
    Log::Warning("PhysicsWorld: a dynamic body needs a positive mass");
    return;
  }
  btRigidBody& body = *r->body;
  // Out and back in, so that Bullet files the body under its new type.
  if (r->enabled) state_->Remove(*r);
  // Put back only on the way to dynamic: a part carried along at 3 units per second goes limp
  // still moving at 3. On the way to kinematic, MakeKinematic leaves both at zero.
  const btVector3 linear = body.getLinearVelocity();
  const btVector3 angular = body.getAngularVelocity();
  r->type = wanted;
  r->targetPending = false;
  if (kinematic) {
    MakeKinematic(body);
  } else {
    MakeDynamic(body, r->mass, InertiaOf(*r, r->mass));
    body.setLinearVelocity(linear);
    body.setAngularVelocity(angular);
  }
  if (r->enabled) state_->Insert(*r);
}

bool PhysicsWorld::IsTrigger(PhysicsBodyId id) const {
  const BodyRecord* r = state_->Require(id);
  return r && r->isTrigger;
}

uint64_t PhysicsWorld::GetUserValue(PhysicsBodyId id) const {
  const BodyRecord* r = state_->Require(id);
  return r ? r->userValue : 0;
}

void PhysicsWorld::SetUserValue(PhysicsBodyId id, uint64_t value) {
  if (BodyRecord* r = state_->Require(id)) r->userValue = value;
}

int PhysicsWorld::GetLayer(PhysicsBodyId id) const {
  const BodyRecord* r = state_->Require(id);
  return r ? r->layer : 0;
}

void PhysicsWorld::SetLayer(PhysicsBodyId id, int layer) {
  BodyRecord* r = state_->Require(id);
  if (!r || r->layer == layer) return;
  if (!PhysicsLayerMatrix::IsValidLayer(layer)) {
    Log::Warning("PhysicsWorld: layer out of range");
    return;
  }
  // The record and the Bullet body must both hold the new layer before the refresh below, or the
  // pairs would be filtered under the old one.
  r->layer = layer;
  r->body->setUserIndex2(layer);
  // Pairs made under the old layer must be filtered again.
  if (r->enabled) state_->world.refreshBroadphaseProxy(r->body.get());
}

PhysicsPose PhysicsWorld::GetPose(PhysicsBodyId id) const {
  const BodyRecord* r = state_->Require(id);
  if (!r) return {};
  PhysicsPose pose;
  detail::PoseFromCenter(r->body->getWorldTransform(), r->center, pose.position, pose.rotation);
  return pose;
}

void PhysicsWorld::SetPose(PhysicsBodyId id, Vec3 position, Quat rotation) {
  BodyRecord* r = state_->Require(id);
  if (!r) return;
  if (!Finite(position)) {
    Log::Warning("PhysicsWorld: a body needs a finite position");
    return;
  }
  const btTransform t = detail::CenterTransform(position, rotation, r->center);
  btRigidBody& body = *r->body;
  body.setWorldTransform(t);
  // Bullet derives a kinematic body's velocity from the difference between this transform and the
  // world transform. Left behind, a jump of 5 units would count as 300 units per second in a step
  // of 1/60 s.
  body.setInterpolationWorldTransform(t);
  r->targetPending = false;
  // The box is moved at once, so that a cast made before the next step finds the body in its new
  // place. A disabled body has no box in the world to move.
  if (r->enabled) {
    state_->world.updateSingleAabb(&body);
    if (r->type == PhysicsBodyType::Dynamic) body.activate(true);
  }
}

void PhysicsWorld::SetKinematicTarget(PhysicsBodyId id, Vec3 position, Quat rotation) {
  BodyRecord* r = state_->Require(id);
  if (!r) return;
  if (r->type != PhysicsBodyType::Kinematic) {
    Log::Warning("PhysicsWorld: a kinematic target needs a kinematic body");
    return;
  }
  if (!Finite(position)) {
    Log::Warning("PhysicsWorld: a body needs a finite position");
    return;
  }
  // The flag keeps a body from being queued again: two calls in a row leave one entry in the list,
  // and the second pose replaces the first.
  if (!r->targetPending) state_->pendingTargets.push_back(id.index);
  r->targetPending = true;
  r->targetPosition = position;
  r->targetRotation = rotation;
}

Vec3 PhysicsWorld::GetCenterOfMass(PhysicsBodyId id) const {
  const BodyRecord* r = state_->Require(id);
  return r ? FromBt(r->body->getWorldTransform().getOrigin()) : Vec3{};
}

PhysicsAabb PhysicsWorld::GetAabb(PhysicsBodyId id) const {
  const BodyRecord* r = state_->Require(id);
  if (!r) return {};
  btVector3 lo, hi;
  // Computed from the shape and the current transform instead of being read from the world, so it
  // also works for a disabled body.
  r->shape->getAabb(r->body->getWorldTransform(), lo, hi);
  return {FromBt(lo), FromBt(hi)};
}

Vec3 PhysicsWorld::GetLinearVelocity(PhysicsBodyId id) const {
  const BodyRecord* r = state_->Require(id);
  return r ? FromBt(r->body->getLinearVelocity()) : Vec3{};
}

void PhysicsWorld::SetLinearVelocity(PhysicsBodyId id, Vec3 velocity) {
  BodyRecord* r = state_->Require(id);
  if (!IsDynamic(r)) return;
  r->body->setLinearVelocity(ToBt(velocity));
  // Setting a velocity does not wake a body in Bullet; without this call a sleeping one would stay
  // where it is.
  r->body->activate(true);
}

Vec3 PhysicsWorld::GetAngularVelocity(PhysicsBodyId id) const {
  const BodyRecord* r = state_->Require(id);
  return r ? FromBt(r->body->getAngularVelocity()) : Vec3{};
}

void PhysicsWorld::SetAngularVelocity(PhysicsBodyId id, Vec3 velocity) {
  BodyRecord* r = state_->Require(id);
  if (!IsDynamic(r)) return;
  r->body->setAngularVelocity(ToBt(velocity));
  r->body->activate(true);
}

void PhysicsWorld::ApplyImpulse(PhysicsBodyId id, Vec3 impulse) {
  BodyRecord* r = state_->Require(id);
  if (!IsDynamic(r)) return;
  // Changes the velocity at once by impulse / mass: an impulse of 10 on a mass of 5 adds 2. It
  // acts through the centre and so adds no spin.
  r->body->applyCentralImpulse(ToBt(impulse));
  r->body->activate(true);
}

void PhysicsWorld::ApplyImpulseAtPoint(PhysicsBodyId id, Vec3 impulse, Vec3 worldPoint) {
  BodyRecord* r = state_->Require(id);
  if (!IsDynamic(r)) return;
  // Bullet wants the point relative to the centre of mass.
  const btVector3 arm = ToBt(worldPoint) - r->body->getWorldTransform().getOrigin();
  // The spin comes from arm x impulse: (0, 0, 1) applied at arm (1, 0, 0) turns the body about -y.
  // With a zero arm this equals ApplyImpulse.
  r->body->applyImpulse(ToBt(impulse), arm);
  r->body->activate(true);
}

void PhysicsWorld::ApplyForce(PhysicsBodyId id, Vec3 force) {
  BodyRecord* r = state_->Require(id);
  if (!IsDynamic(r)) return;
  // Bullet sums forces and applies them over the step, so the effect depends on its length: a
  // force of 10 on a mass of 5 over 0.02 s adds 0.04 to the velocity.
  r->body->applyCentralForce(ToBt(force));
  r->body->activate(true);
}

void PhysicsWorld::ApplyForceAtPoint(PhysicsBodyId id, Vec3 force, Vec3 worldPoint) {
  BodyRecord* r = state_->Require(id);
  if (!IsDynamic(r)) return;
  // The arm is measured from where the centre is at the time of the call.
  const btVector3 arm = ToBt(worldPoint) - r->body->getWorldTransform().getOrigin();
  r->body->applyForce(ToBt(force), arm);
  r->body->activate(true);
}

void PhysicsWorld::ApplyTorque(PhysicsBodyId id, Vec3 torque) {
  BodyRecord* r = state_->Require(id);
  if (!IsDynamic(r)) return;
  r->body->applyTorque(ToBt(torque));
  r->body->activate(true);
}

void PhysicsWorld::WakeUp(PhysicsBodyId id) {
  BodyRecord* r = state_->Require(id);
  if (IsDynamic(r)) r->body->activate(true);
}

void PhysicsWorld::Sleep(PhysicsBodyId id) {
  BodyRecord* r = state_->Require(id);
  if (!IsDynamic(r)) return;
  btRigidBody& body = *r->body;
  // Without this the body would take up its old motion again when something wakes it.
  body.setLinearVelocity(btVector3(0, 0, 0));
  body.setAngularVelocity(btVector3(0, 0, 0));
  body.setActivationState(ISLAND_SLEEPING);
}

bool PhysicsWorld::IsSleeping(PhysicsBodyId id) const {
  const BodyRecord* r = state_->Require(id);
  return IsDynamic(r) && r->body->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::SetGravityEnabled(PhysicsBodyId id, bool enabled) {
  BodyRecord* r = state_->Require(id);
  if (!r) return;
  r->gravityEnabled = enabled;
  state_->ApplyGravity(*r);
  // A sleeping body is not integrated, so without waking it a change of gravity would show no
  // effect.
  if (r->type == PhysicsBodyType::Dynamic) r->body->activate(true);
}

bool PhysicsWorld::IsGravityEnabled(PhysicsBodyId id) const {
  const BodyRecord* r = state_->Require(id);
  return r && r->gravityEnabled;
}

void PhysicsWorld::SetMass(PhysicsBodyId id, float mass) {
  BodyRecord* r = state_->Require(id);
  if (!r) return;
  // Written as a negated comparison so that NaN is refused along with zero and negative values.
  if (r->type == PhysicsBodyType::Static || !(mass > 0.0f) || !std::isfinite(mass)) {
    Log::Warning("PhysicsWorld: a mass must be positive and on a moving body");
    return;
  }
  r->mass = mass;
  // For a kinematic body the mass is only remembered. Bullet must keep seeing 0 until SetKinematic
  // makes the body dynamic with the stored value.
  if (r->type != PhysicsBodyType::Dynamic) return;
  r->body->setMassProps(mass, InertiaOf(*r, mass));
  r->body->updateInertiaTensor();
  // Bullet holds gravity as a force, mass times acceleration, so it has to follow the mass: going
  // from 2 to 4 doubles the pull and the body falls as before.
  state_->ApplyGravity(*r);
  r->body->activate(true);
}

float PhysicsWorld::GetMass(PhysicsBodyId id) const {
  const BodyRecord* r = state_->Require(id);
  // Answers from the record, so a kinematic body reports the mass it would have as a dynamic one,
  // not Bullet's 0.
  return r ? r->mass : 0.0f;
}

void PhysicsWorld::SetDamping(PhysicsBodyId id, float linear, float angular) {
  // Bullet clamps both values to 0..1. They are kept only in the Bullet body, which survives a
  // change of type, and setting them does not wake it.
  if (BodyRecord* r = state_->Require(id)) r->body->setDamping(linear, angular);
}

}  // namespace engine
