#pragma once
// The shape of a scene object for physics: one body in the Physics service's world, created when
// the collider is enabled in an active object, disabled with it and destroyed with it.
//
// Which kind of body:
// - the first collider of an object with a PhysicsBody carries that physics body: dynamic, or
//   kinematic while `isKinematic`; a dynamic body moves its node after each step (its node moved
//   by hand is overwritten at the next step: use PhysicsBody::Teleport);
// - every other collider of an object with a PhysicsBody is kinematic and follows its node;
// - a collider without a PhysicsBody starts static. The first time its node is found moved at a
//   step (a child of a walking root, a glove carried by an animation) its body becomes kinematic
//   and follows the node from then on, pushing what it meets. Level geometry that never moves
//   stays static and costs one pose comparison per step. A MeshCollider always stays static (a
//   moved one is teleported).
// The body's layer is the object's layer; a change of it takes effect at the next step. Shape
// sizes and `center` are scaled by the node's world scale when the body is made; after changing
// a shape field or the scale, call Rebuild.

#include <cstdint>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/object/Component.h"
#include "engine/physics/PhysicsBodyDesc.h"
#include "engine/physics/PhysicsBodyId.h"
#include "engine/physics/PhysicsPose.h"
#include "engine/physics/PhysicsShape.h"

namespace engine {

class Physics;
class PhysicsBody;

class Collider : public Component {
 public:
  // Lookups of Collider test this bit instead of casting.
  static constexpr uint32_t kFamily = kColliderFamily;

  // Editor values.
  bool isTrigger = false;
  Vec3 center;  // the shape's centre in the node's local space
  float friction = 0.5f;
  float bounciness = 0.0f;

  Collider() { AddComponentFamily(kColliderFamily); }
  // A copy (cloning) takes the editor values, never the body.
  Collider(const Collider& other);
  ~Collider() override;

  // The PhysicsBody on the same object, if any (it drives this collider's body only when this is the
  // object's first collider).
  PhysicsBody* AttachedPhysicsBody() const;

  bool HasBody() const { return !body_.IsNull(); }
  PhysicsBodyId Body() const { return body_; }
  // Static when there is no body.
  PhysicsBodyType BodyType() const { return HasBody() ? type_ : PhysicsBodyType::Static; }
  // World bounds of the body (zero without one).
  PhysicsAabb Bounds() const;

  // Colliders of one nonzero group never touch each other (see Physics::NewCollisionGroup).
  void SetCollisionGroup(int group);
  int CollisionGroup() const { return group_; }

  // Makes the body again from the current fields, the node's pose and scale and the physics body.
  void Rebuild();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // The shape in the node's frame for a node of world scale `scale`; false (and a log line) when
  // the fields make no shape.
  virtual bool MakeShape(Vec3 scale, PhysicsShape& shape) const = 0;
  // Triangle meshes cannot move.
  virtual bool StaysStatic() const { return false; }

 private:
  friend class Physics;
  friend class PhysicsBody;

  Physics* physics_ = nullptr;
  PhysicsBodyId body_;
  PhysicsBodyType type_ = PhysicsBodyType::Static;
  bool carriesPhysicsBody_ = false;  // the body is the object's physics body
  bool bodyEnabled_ = false;
  int bodyLayer_ = 0;
  int group_ = 0;
  // The pose last given to the body or read from it, in the node's terms.
  Vec3 lastPosition_;
  Quat lastRotation_;
  // Place in the service's list; order key of the write-back (parents before children).
  int slot_ = -1;
  int depth_ = 0;
  uint64_t sequence_ = 0;
};

// Base of the concrete colliders: cloning, remapping and the registered name, as ComponentOf.
template <class Derived>
class ColliderOf : public Collider {
 public:
  using ExactComponentType = Derived;

  ColliderOf() { SetComponentType(ComponentTypeIdOf<Derived>()); }
  ColliderOf(const ColliderOf& other) : Collider(other) {}

  std::unique_ptr<Component> CloneComponent() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
  void RemapReferences(const ReferenceMap& map) override {
    RemapRegisteredFields(typeid(Derived), static_cast<Derived*>(this), map);
  }
  std::string TypeName() const override {
    std::string name = RegisteredTypeName(typeid(Derived));
    return name.empty() ? Component::TypeName() : name;
  }
};

// The editor fields every collider type registers (registrations cannot inherit across files,
// whose static initialisation order is unknown).
template <class D, class Builder>
void RegisterColliderFields(Builder& type) {
  type.Field("isTrigger", static_cast<bool D::*>(&Collider::isTrigger),
             "Report overlaps as trigger contacts and push nothing");
  type.Field("center", static_cast<Vec3 D::*>(&Collider::center),
             "The shape's centre in the node's local space, scaled by the node");
  type.Field("friction", static_cast<float D::*>(&Collider::friction),
             "Surface friction of the body (0: none)");
  type.Field("bounciness", static_cast<float D::*>(&Collider::bounciness),
             "Restitution, 0..1: 0 does not bounce, 1 bounces back at full speed");
}

}  // namespace engine
