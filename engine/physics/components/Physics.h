#pragma once
// The physics service of an engine: it owns the world that colliders make their bodies in, runs
// one world step per fixed step and tells components about contacts.
//
// Each fixed step of h seconds (after the components' fixed hooks):
//   1. kinematic bodies take their nodes' world poses as targets (moved by code, animation or a
//      nav agent); static colliders whose node moved become kinematic (see Collider.h);
//   2. step listeners run (ragdoll pins and muscles);
//   3. exactly one world step of h;
//   4. dynamic bodies write their poses to their nodes, parents before children;
//   5. contact enters are delivered: OnCollisionEnter(const Contact&) or, when either collider is
//      a trigger, OnTriggerEnter(Collider& other), to the active and enabled components of both
//      objects, each seeing the contact from its own side. Pairs go in body order (bodies are made
//      in creation order), the lower body's object first; an object destroyed or deactivated by an
//      earlier hook gets nothing more.

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/math/Vec3.h"
#include "engine/physics/ContactEvent.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastResult.h"
#include "engine/physics/components/RayHit.h"

namespace engine {

class Collider;
class Engine;
class PhysicsSettings;
class PhysicsStepListener;
class PhysicsBody;
class SceneObject;

class Physics final : public EngineSystem {
 public:
  static constexpr float kEndless = std::numeric_limits<float>::infinity();

  // Installs the service and joins the frame; a second call returns the first service. The engine
  // owns it, so that it outlives every collider.
  static Physics& Install(Engine& engine);
  static Physics* Of(const Engine& engine);

  explicit Physics(Engine& engine);
  ~Physics() override;
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  PhysicsWorld& World() { return world_; }
  const PhysicsWorld& World() const { return world_; }

  // Nearest hit along direction within maxDistance on the layers of layerMask. Triggers are hit
  // only with QueryTriggers::Collide; a collider the ray starts inside (or the sphere overlaps at
  // its start) is never hit. On a miss, hit is left as it was.
  bool Raycast(Vec3 origin, Vec3 direction, RayHit& hit, float maxDistance = kEndless,
               uint32_t layerMask = kAllPhysicsLayers, QueryTriggers triggers = QueryTriggers::Ignore) const;
  bool SphereCast(Vec3 origin, float radius, Vec3 direction, RayHit& hit, float maxDistance = kEndless,
                  uint32_t layerMask = kAllPhysicsLayers, QueryTriggers triggers = QueryTriggers::Ignore) const;

  void SetGravity(Vec3 gravity) { world_.SetGravity(gravity); }
  Vec3 Gravity() const { return world_.GetGravity(); }
  // The layer collision matrix (every pair collides until told otherwise).
  void IgnoreLayerCollision(int a, int b, bool ignore = true) { world_.SetLayerCollision(a, b, !ignore); }
  bool GetIgnoreLayerCollision(int a, int b) const { return !world_.LayersCollide(a, b); }
  void ResetLayerCollisions();
  // Gravity and the ignored layer pairs of a scene's settings; every other pair collides.
  void Apply(const PhysicsSettings& settings);

  // A group number no one uses yet, for Collider::SetCollisionGroup.
  int NewCollisionGroup() { return ++lastGroup_; }

  // The collider that owns a body (null for a stale handle or a body made without a collider).
  Collider* ColliderOf(PhysicsBodyId body) const;

  // Listeners stay registered until removed; remove one before it goes.
  void AddStepListener(PhysicsStepListener& listener);
  void RemoveStepListener(PhysicsStepListener& listener);

  // Colliders with a body, in no particular order.
  int ColliderCount() const { return liveCount_; }

  void FixedStep(float h) override;
  void ObjectDestroyed(SceneObject& object) override;

  // Used by colliders and physics bodies.
  void CreateBody(Collider& collider);
  void DestroyBody(Collider& collider);
  void EnableBody(Collider& collider);
  void DisableBody(Collider& collider);
  // Applies a physics body's editor values to its body; a kinematic switch changes the body type.
  void ApplyPhysicsBody(PhysicsBody& physicsBody);
  // Remakes the bodies of an object's colliders whose kind no longer fits (a physics body came or went).
  void RefreshBodiesOf(SceneObject& object);

 private:
  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void Compact();
  void FollowNodes();
  void WriteBackDynamic();
  void DeliverContacts();
  void Deliver(Collider& receiver, Collider& other, const ContactEvent& event, PhysicsBodyId receiverBody);
  // A static collider found moved becomes a kinematic one that follows its node.
  void MakeFollower(Collider& collider, Vec3 position, Quat rotation);
  bool FillHit(const RaycastResult& result, RayHit& hit) const;

  Engine& engine_;
  PhysicsWorld world_;
  std::vector<Collider*> colliders_;  // with bodies; null where one left
  std::vector<PhysicsStepListener*> listeners_;
  std::vector<ContactEvent> enters_;  // this step's enters, copied: hooks may change the world
  bool dirty_ = false;
  int liveCount_ = 0;
  int lastGroup_ = 0;
  uint64_t nextSequence_ = 0;
};

}  // namespace engine
