/*
 * Reaches the world body that an object's main collider owns, and keeps no body handle of its own.
 * Each call goes from main_ to the collider and on to the Physics service and its world, so
 * without a body the calls do nothing or return a fallback. The editor values are plain fields; a
 * setter writes the field first and then passes this component to Physics::ApplyPhysicsBody.
 * Enabling the component, or destroying it alone, has the service look again at the bodies of the
 * whole object.
 */
#include "engine/physics/components/PhysicsBody.h"

#include "engine/object/SceneObject.h"
#include "engine/physics/components/Collider.h"
#include "engine/physics/components/Physics.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

const RegisterComponent<PhysicsBody> kPhysicsBodyType{"PhysicsBody", [](auto& t) {
  t.Field("mass", &PhysicsBody::mass, "Mass in kg");
  t.Field("drag", &PhysicsBody::drag, "Linear damping: 0..1 of the velocity lost per second");
  t.Field("angularDrag", &PhysicsBody::angularDrag, "Angular damping: 0..1 of the spin lost per second");
  t.Field("useGravity", &PhysicsBody::useGravity, "Let gravity pull the body");
  t.Field("isKinematic", &PhysicsBody::isKinematic,
      "Follow the node and push what it meets, instead of being moved by the simulation");
}};

}  // namespace

// main_ and the applied values are left at their member defaults, so a clone never steers the
// original's collider.
PhysicsBody::PhysicsBody(const PhysicsBody& other)
    : ComponentOf<PhysicsBody>(other),
      mass(other.mass),
      drag(other.drag),
      angularDrag(other.angularDrag),
      useGravity(other.useGravity),
      isKinematic(other.isKinematic) {}

// main_ may still lead to a collider that has lost its body, so both are tested here and callers
// need only test for null.
Collider* PhysicsBody::MainCollider() const {
  Collider* c = main_.Get();
  return c && c->HasBody() ? c : nullptr;
}

PhysicsBodyId PhysicsBody::Body() const {
  const Collider* c = MainCollider();
  return c ? c->Body() : PhysicsBodyId{};
}

// World() and Body() rest on the same MainCollider() test, so a caller that gets a world may pass
// Body() to it without checking again.
PhysicsWorld* PhysicsBody::World() const {
  const Collider* c = MainCollider();
  return c && c->physics_ ? &c->physics_->World() : nullptr;
}

Vec3 PhysicsBody::Velocity() const {
  const PhysicsWorld* w = World();
  return w ? w->GetLinearVelocity(Body()) : Vec3{};
}

void PhysicsBody::SetVelocity(Vec3 velocity) {
  if (PhysicsWorld* w = World()) w->SetLinearVelocity(Body(), velocity);
}

Vec3 PhysicsBody::AngularVelocity() const {
  const PhysicsWorld* w = World();
  return w ? w->GetAngularVelocity(Body()) : Vec3{};
}

void PhysicsBody::SetAngularVelocity(Vec3 velocity) {
  if (PhysicsWorld* w = World()) w->SetAngularVelocity(Body(), velocity);
}

// Without a body the node's position stands in, not zero as for the velocities.
Vec3 PhysicsBody::WorldCenterOfMass() const {
  const PhysicsWorld* w = World();
  return w ? w->GetCenterOfMass(Body()) : Node().Position();
}

// An impulse of 10 on a 2 kg body changes its velocity by 5 m/s at once, while a force of 10 over
// a step of 0.02 s changes it by only 0.1 m/s.
void PhysicsBody::AddForce(Vec3 amount, ForceMode mode) {
  PhysicsWorld* w = World();
  if (!w) return;
  if (mode == ForceMode::Impulse) {
    w->ApplyImpulse(Body(), amount);
  } else {
    w->ApplyForce(Body(), amount);
  }
}

void PhysicsBody::AddForceAtPosition(Vec3 amount, Vec3 worldPoint, ForceMode mode) {
  PhysicsWorld* w = World();
  if (!w) return;
  if (mode == ForceMode::Impulse) {
    w->ApplyImpulseAtPoint(Body(), amount, worldPoint);
  } else {
    w->ApplyForceAtPoint(Body(), amount, worldPoint);
  }
}

// The field is set before the call because ApplyPhysicsBody receives only this component; without
// a body the field alone changes.
void PhysicsBody::SetKinematic(bool kinematic) {
  isKinematic = kinematic;
  if (Collider* c = MainCollider()) c->physics_->ApplyPhysicsBody(*this);
}

void PhysicsBody::SetMass(float value) {
  mass = value;
  if (Collider* c = MainCollider()) c->physics_->ApplyPhysicsBody(*this);
}

void PhysicsBody::SetUseGravity(bool enabled) {
  useGravity = enabled;
  if (Collider* c = MainCollider()) c->physics_->ApplyPhysicsBody(*this);
}

// Both values are stored before the single apply, so the body gets them together.
void PhysicsBody::SetDrag(float linear, float angular) {
  drag = linear;
  angularDrag = angular;
  if (Collider* c = MainCollider()) c->physics_->ApplyPhysicsBody(*this);
}

void PhysicsBody::WakeUp() {
  if (PhysicsWorld* w = World()) w->WakeUp(Body());
}

// A missing body counts as not sleeping.
bool PhysicsBody::IsSleeping() const {
  const PhysicsWorld* w = World();
  return w && w->IsSleeping(Body());
}

void PhysicsBody::Teleport(Vec3 position, Quat rotation) {
  Node().SetPositionAndRotation(position, rotation);
  Collider* c = MainCollider();
  if (!c) return;
  c->physics_->World().SetPose(c->Body(), position, rotation);
  // The collider's remembered pose must move along with the node and the body, or it would still
  // hold the place left behind. The rotation is stored normalized, as WorldPose::Of returns it.
  c->lastPosition_ = position;
  c->lastRotation_ = rotation.Normalized();
}

void PhysicsBody::OnEnable() {
  // Colliders that made their bodies before this physics body existed take it up now.
  if (Physics* physics = Physics::Of(GetEngine())) physics->RefreshBodiesOf(Object());
}

void PhysicsBody::OnDestroy() {
  // Unless the whole object goes, its colliders carry on without this physics body.
  if (Object().IsDestroyPending()) return;
  if (Physics* physics = Physics::Of(GetEngine())) physics->RefreshBodiesOf(Object());
}

}  // namespace engine
