/*
 * Lets components read and drive the body that their object's main collider carries. The Rigidbody
 * owns no body: CreateBody in Physics points main_ at the collider, and each call here looks the
 * body up again from there. While there is none, velocities read as zero, and forces and
 * velocities passed in are dropped. Mass, drag, gravity and the kinematic flag are stored in the
 * fields first, so values set early still count when the body is made.
 */
#include "engine/physics/components/Rigidbody.h"

#include "engine/object/SceneObject.h"
#include "engine/physics/components/Collider.h"
#include "engine/physics/components/Physics.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
namespace {

const RegisterComponent<Rigidbody> kRigidbodyType{"Rigidbody", [](auto& t) {
  t.Field("mass", &Rigidbody::mass);
  t.Field("drag", &Rigidbody::drag);
  t.Field("angularDrag", &Rigidbody::angularDrag);
  t.Field("useGravity", &Rigidbody::useGravity);
  t.Field("isKinematic", &Rigidbody::isKinematic);
}};

}  // namespace

// Copies only the editor values. main_ and the applied copies keep their defaults, so the copy
// does not lay claim to the original's body.
Rigidbody::Rigidbody(const Rigidbody& other)
    : ComponentOf<Rigidbody>(other),
      mass(other.mass),
      drag(other.drag),
      angularDrag(other.angularDrag),
      useGravity(other.useGravity),
      isKinematic(other.isKinematic) {}

Collider* Rigidbody::MainCollider() const {
  Collider* c = main_.Get();
  // main_ can still point at a collider whose body was destroyed, so the body is checked as well.
  return c && c->HasBody() ? c : nullptr;
}

PhysicsBodyId Rigidbody::Body() const {
  const Collider* c = MainCollider();
  return c ? c->Body() : PhysicsBodyId{};
}

PhysicsWorld* Rigidbody::World() const {
  const Collider* c = MainCollider();
  return c && c->physics_ ? &c->physics_->World() : nullptr;
}

Vec3 Rigidbody::Velocity() const {
  const PhysicsWorld* w = World();
  return w ? w->GetLinearVelocity(Body()) : Vec3{};
}

void Rigidbody::SetVelocity(Vec3 velocity) {
  if (PhysicsWorld* w = World()) w->SetLinearVelocity(Body(), velocity);
}

Vec3 Rigidbody::AngularVelocity() const {
  const PhysicsWorld* w = World();
  return w ? w->GetAngularVelocity(Body()) : Vec3{};
}

void Rigidbody::SetAngularVelocity(Vec3 velocity) {
  if (PhysicsWorld* w = World()) w->SetAngularVelocity(Body(), velocity);
}

Vec3 Rigidbody::WorldCenterOfMass() const {
  const PhysicsWorld* w = World();
  // Without a body the node's position stands in for the centre of mass.
  return w ? w->GetCenterOfMass(Body()) : Node().Position();
}

void Rigidbody::AddForce(Vec3 amount, ForceMode mode) {
  PhysicsWorld* w = World();
  if (!w) return;
  if (mode == ForceMode::Impulse) {
    w->ApplyImpulse(Body(), amount);
  } else {
    w->ApplyForce(Body(), amount);
  }
}

void Rigidbody::AddForceAtPosition(Vec3 amount, Vec3 worldPoint, ForceMode mode) {
  PhysicsWorld* w = World();
  if (!w) return;
  if (mode == ForceMode::Impulse) {
    w->ApplyImpulseAtPoint(Body(), amount, worldPoint);
  } else {
    w->ApplyForceAtPoint(Body(), amount, worldPoint);
  }
}

void Rigidbody::SetKinematic(bool kinematic) {
  isKinematic = kinematic;
  // ApplyRigidbody compares every field with its applied copy, so this also sends other fields
  // that were edited directly since the last step.
  if (Collider* c = MainCollider()) c->physics_->ApplyRigidbody(*this);
}

void Rigidbody::SetMass(float value) {
  mass = value;
  if (Collider* c = MainCollider()) c->physics_->ApplyRigidbody(*this);
}

void Rigidbody::SetUseGravity(bool enabled) {
  useGravity = enabled;
  if (Collider* c = MainCollider()) c->physics_->ApplyRigidbody(*this);
}

void Rigidbody::SetDrag(float linear, float angular) {
  drag = linear;
  angularDrag = angular;
  if (Collider* c = MainCollider()) c->physics_->ApplyRigidbody(*this);
}

void Rigidbody::WakeUp() {
  if (PhysicsWorld* w = World()) w->WakeUp(Body());
}

bool Rigidbody::IsSleeping() const {
  const PhysicsWorld* w = World();
  return w && w->IsSleeping(Body());
}

// Moves node and body together. Setting only the node would not last for a dynamic body, whose
// pose is written back over it after the step.
void Rigidbody::Teleport(Vec3 position, Quat rotation) {
  Node().SetPositionAndRotation(position, rotation);
  Collider* c = MainCollider();
  if (!c) return;
  c->physics_->World().SetPose(c->Body(), position, rotation);
  c->lastPosition_ = position;
  // FollowNodes compares rotations exactly, so the unit form is recorded: (0, 0, 0, 2) is kept as
  // (0, 0, 0, 1). The jump then does not count as a node move.
  c->lastRotation_ = rotation.Normalized();
}

void Rigidbody::OnEnable() {
  // Colliders that made their bodies before this rigidbody existed take it up now.
  if (Physics* physics = Physics::Of(GetEngine())) physics->RefreshBodiesOf(Object());
}

void Rigidbody::OnDestroy() {
  // Unless the whole object goes, its colliders carry on without this rigidbody.
  if (Object().IsDestroyPending()) return;
  if (Physics* physics = Physics::Of(GetEngine())) physics->RefreshBodiesOf(Object());
}

}  // namespace engine
