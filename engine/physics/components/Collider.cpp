/*
 * Passes a collider's life cycle on to the Physics service, which makes, disables and destroys the
 * body and fills in the private fields. Calls that need a body do nothing without one.
 */
#include "engine/physics/components/Collider.h"

#include "engine/core/Engine.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/components/Physics.h"
#include "engine/physics/components/PhysicsBody.h"

namespace engine {

Collider::Collider(const Collider& other)
    : Component(other),
      isTrigger(other.isTrigger),
      center(other.center),
      friction(other.friction),
      bounciness(other.bounciness) {}

Collider::~Collider() {
  if (physics_ && HasBody()) physics_->DestroyBody(*this);
}

PhysicsBody* Collider::AttachedPhysicsBody() const { return Object().GetComponent<PhysicsBody>(); }

PhysicsAabb Collider::Bounds() const {
  return physics_ && HasBody() ? physics_->World().GetAabb(body_) : PhysicsAabb{};
}

void Collider::SetCollisionGroup(int group) {
  // Kept even without a body: CreateBody applies a nonzero group to the body it makes.
  group_ = group;
  if (physics_ && HasBody()) physics_->World().SetCollisionGroup(body_, group);
}

void Collider::Rebuild() {
  // The old body must go first, as CreateBody returns at once for a collider that has one. A
  // disabled collider stays without until OnEnable.
  if (physics_ && HasBody()) physics_->DestroyBody(*this);
  if (!IsActiveAndEnabled()) return;
  if (Physics* physics = Physics::Of(GetEngine())) physics->CreateBody(*this);
}

void Collider::OnEnable() {
  // An engine without physics has no bodies.
  if (Physics* physics = Physics::Of(GetEngine())) physics->EnableBody(*this);
}

void Collider::OnDisable() {
  if (physics_) physics_->DisableBody(*this);
}

void Collider::OnDestroy() {
  if (physics_) physics_->DestroyBody(*this);
}

}  // namespace engine
