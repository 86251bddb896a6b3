/*
 * Ties colliders and their nodes to the bodies of a physics world and runs the fixed step.
 * Creating a body plans its type from the object's physics body and enters the collider in a slot
 * list. A step pushes moved nodes and edited values to the bodies, steps the world, writes dynamic
 * poses back to the nodes and then delivers new contacts, with listeners called before and after
 * the world's step. Removal leaves null entries and sets a dirty flag, on which Compact drops them
 * and restores the parent-first order.
 */
#include "engine/physics/components/Physics.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/object/LayerTable.h"
#include "engine/object/SceneObject.h"
#include "engine/physics/PhysicsLayerMatrix.h"
#include "engine/physics/components/Collider.h"
#include "engine/physics/components/Contact.h"
#include "engine/physics/components/PhysicsSettings.h"
#include "engine/physics/components/PhysicsStepListener.h"
#include "engine/physics/components/PhysicsBody.h"
#include "engine/physics/components/WorldPose.h"

namespace engine {
namespace {

// A body's user value is its collider's handle, so a stale body never leads to a dead collider.
uint64_t PackHandle(HandleId id) { return static_cast<uint64_t>(id.generation) << 32 | id.index; }
// Reverses PackHandle: the first cast keeps the low 32 bits, the index, and the shift brings down
// the generation. Index 5 of generation 2 travels as 0x200000005.
HandleId UnpackHandle(uint64_t value) {
  return {static_cast<uint32_t>(value), static_cast<uint32_t>(value >> 32)};
}

// Counts the ancestors: a root gives 0, its grandchild 2. Compact sorts by this number.
int DepthOf(const SceneNode& node) {
  int depth = 0;
  for (const SceneNode* p = node.Parent(); p; p = p->Parent()) ++depth;
  return depth;
}

// What kind of body a collider should have now.
struct BodyPlan {
  PhysicsBodyType type = PhysicsBodyType::Static;
  bool carriesPhysicsBody = false;
};

BodyPlan PlanFor(const Collider& collider, const PhysicsBody* physicsBody, bool staysStatic) {
  BodyPlan plan;
  // The default plan, static and carrying nothing, serves both a collider without a physics body
  // and one that cannot move.
  if (!physicsBody || staysStatic) return plan;
  // With two box colliders beside a non-kinematic physics body, the one GetComponent finds becomes
  // dynamic and carries it; the other becomes kinematic and follows the node.
  plan.carriesPhysicsBody = collider.Object().GetComponent<Collider>() == &collider;
  plan.type = plan.carriesPhysicsBody && !physicsBody->isKinematic ? PhysicsBodyType::Dynamic : PhysicsBodyType::Kinematic;
  return plan;
}

}  // namespace

Physics& Physics::Install(Engine& engine) {
  // A second call gives back the installed service, so the system is not added twice.
  if (Physics* existing = engine.Service<Physics>()) return *existing;
  Physics& physics = engine.InstallService(std::make_unique<Physics>(engine));
  engine.AddSystem(physics);
  return physics;
}

Physics* Physics::Of(const Engine& engine) { return engine.Service<Physics>(); }

Physics::Physics(Engine& engine) : engine_(engine) {
  // A level's colliders, rigs and contacts of a step fit from the start.
  colliders_.reserve(512);
  listeners_.reserve(64);
  enters_.reserve(256);
}

Physics::~Physics() {
  engine_.RemoveSystem(*this);
  // Colliders that outlive the service (it was dropped early) must not reach back into it.
  for (Collider* c : colliders_) {
    if (!c) continue;
    // With physics_ null and the body id cleared, the collider's later OnDisable, OnDestroy and
    // destructor skip the service.
    c->physics_ = nullptr;
    c->body_ = {};
    c->slot_ = -1;
  }
}

// ---- settings ----

void Physics::ResetLayerCollisions() {
  for (int a = 0; a < kPhysicsLayerCount; ++a) {
    // Starting b at a visits each unordered pair once, a layer with itself included.
    for (int b = a; b < kPhysicsLayerCount; ++b) world_.SetLayerCollision(a, b, true);
  }
}

void Physics::Apply(const PhysicsSettings& settings) {
  world_.SetGravity(settings.gravity);
  // Clearing first makes the settings replace earlier ones: a pair ignored before and not listed
  // now collides again.
  ResetLayerCollisions();
  for (const LayerPair& pair : settings.ignoredLayerPairs) {
    const int a = LayerTable::NameToLayer(pair.a);
    const int b = LayerTable::NameToLayer(pair.b);
    // An unknown name drops just its own pair. When both are unknown, the warning names the first.
    if (a < 0 || b < 0) {
      Log::Warning("PhysicsSettings: no layer named \"" + (a < 0 ? pair.a : pair.b) + "\"");
      continue;
    }
    IgnoreLayerCollision(a, b);
  }
}

// ---- casts ----

bool Physics::FillHit(const RaycastResult& result, RayHit& hit) const {
  // May be null when the body no longer leads to a collider; the hit is still reported, so callers
  // should test it.
  hit.collider = ColliderOf(result.body);
  hit.point = result.point;
  hit.normal = result.normal;
  hit.distance = result.distance;
  return true;
}

bool Physics::Raycast(Vec3 origin, Vec3 direction, RayHit& hit, float maxDistance, uint32_t layerMask,
                      QueryTriggers triggers) const {
  const auto result = world_.RayCast(origin, direction, maxDistance, layerMask, triggers);
  // On a miss the && stops before FillHit, so the caller's hit keeps its old contents.
  return result && FillHit(*result, hit);
}

bool Physics::SphereCast(Vec3 origin, float radius, Vec3 direction, RayHit& hit, float maxDistance,
                         uint32_t layerMask, QueryTriggers triggers) const {
  const auto result = world_.SphereCast(origin, radius, direction, maxDistance, layerMask, triggers);
  return result && FillHit(*result, hit);
}

Collider* Physics::ColliderOf(PhysicsBodyId body) const {
  if (!world_.IsValid(body)) return nullptr;
  auto* collider = dynamic_cast<Collider*>(HandleTable::Resolve(UnpackHandle(world_.GetUserValue(body))));
  // The handle may resolve to a live collider that has since been given another body. Comparing
  // the ids keeps an old body from speaking for it.
  return collider && collider->body_ == body ? collider : nullptr;
}

// ---- listeners ----

void Physics::AddStepListener(PhysicsStepListener& listener) {
  // Adding a listener twice keeps one entry, so it is not called twice in a pass.
  if (std::find(listeners_.begin(), listeners_.end(), &listener) == listeners_.end()) listeners_.push_back(&listener);
}

void Physics::RemoveStepListener(PhysicsStepListener& listener) {
  // Nulled, not erased: a listener may go while the list is being walked.
  std::replace(listeners_.begin(), listeners_.end(), &listener, static_cast<PhysicsStepListener*>(nullptr));
  // Has the next Compact erase the null entry.
  dirty_ = true;
}

// ---- bodies ----

void Physics::CreateBody(Collider& c) {
  if (c.HasBody()) return;
  const WorldPose pose = WorldPose::Of(c.Node());
  PhysicsBodyDesc desc;
  // The collider is left unregistered and without a body. The next EnableBody or Rebuild tries
  // again.
  if (!c.MakeShape(pose.scale, desc.shape)) return;
  PhysicsBody* physicsBody = c.AttachedPhysicsBody();
  const BodyPlan plan = PlanFor(c, physicsBody, c.StaysStatic());
  if (physicsBody && c.StaysStatic() && c.Object().GetComponent<Collider>() == &c) {
    Log::Warning("Collider on " + c.Object().Name() + " stays static: a triangle mesh cannot move");
  }
  int layer = c.Object().Layer();
  if (!PhysicsLayerMatrix::IsValidLayer(layer)) {
    Log::Warning("Collider on " + c.Object().Name() + ": layer out of range, using layer 0");
    layer = 0;
  }
  desc.type = plan.type;
  // The offset is scaled like the shape but not rotated, as the body gets the node's rotation
  // separately: center (0, 1, 0) at y scale 2 becomes (0, 2, 0).
  desc.center = Vec3::Scale(c.center, pose.scale);
  desc.isTrigger = c.isTrigger;
  desc.layer = layer;
  desc.friction = c.friction;
  desc.restitution = c.bounciness;
  // The physics body's values go to the one collider that carries it; others keep the defaults of
  // the description.
  if (plan.carriesPhysicsBody) {
    desc.mass = physicsBody->mass;
    desc.linearDamping = physicsBody->drag;
    desc.angularDamping = physicsBody->angularDrag;
    desc.gravityEnabled = physicsBody->useGravity;
  }
  desc.position = pose.position;
  desc.rotation = pose.rotation;
  desc.userValue = PackHandle(c.Handle());
  const PhysicsBodyId id = world_.CreateBody(desc);
  if (id.IsNull()) {
    Log::Warning("Collider on " + c.Object().Name() + " has no body: its values were refused");
    return;
  }
  // Nothing is written to the collider until the world has accepted the body, so a refusal leaves
  // its fields as they were.
  if (c.group_ != 0) world_.SetCollisionGroup(id, c.group_);
  c.physics_ = this;
  c.body_ = id;
  c.type_ = plan.type;
  c.carriesPhysicsBody_ = plan.carriesPhysicsBody;
  c.bodyEnabled_ = true;
  c.bodyLayer_ = layer;
  c.lastPosition_ = pose.position;
  c.lastRotation_ = pose.rotation;
  Register(c);
  if (plan.carriesPhysicsBody) {
    // The applied copies record what the body was made with. FollowNodes compares them with the
    // public fields, so a mass edited from 1 to 3 is noticed at the next step.
    physicsBody->main_ = &c;
    physicsBody->appliedMass_ = physicsBody->mass;
    physicsBody->appliedDrag_ = physicsBody->drag;
    physicsBody->appliedAngularDrag_ = physicsBody->angularDrag;
    physicsBody->appliedGravity_ = physicsBody->useGravity;
    physicsBody->appliedKinematic_ = physicsBody->isKinematic;
  }
}

void Physics::DestroyBody(Collider& c) {
  // OnDestroy, ObjectDestroyed and the destructor may all come here for one collider; the first
  // call clears the id and the later ones stop at this test.
  if (!c.HasBody()) return;
  world_.DestroyBody(c.body_);
  Unregister(c);
  c.body_ = {};
  c.bodyEnabled_ = false;
  c.carriesPhysicsBody_ = false;
}

// Makes the body on the first enable and wakes the existing one afterwards. Shape, friction and
// the like are not read again for an existing body; that takes a Rebuild.
void Physics::EnableBody(Collider& c) {
  if (!c.HasBody()) {
    CreateBody(c);
    return;
  }
  if (c.bodyEnabled_) return;
  // The node is the authority while the body is away: it may have been moved meanwhile.
  const WorldPose pose = WorldPose::Of(c.Node());
  world_.SetPose(c.body_, pose.position, pose.rotation);
  // Speeds from before the disable are dropped, so the body does not resume an old motion from its
  // new place.
  world_.SetLinearVelocity(c.body_, {});
  world_.SetAngularVelocity(c.body_, {});
  world_.SetEnabled(c.body_, true);
  c.bodyEnabled_ = true;
  // Recorded as already applied, otherwise FollowNodes would take a move made while disabled for a
  // new one.
  c.lastPosition_ = pose.position;
  c.lastRotation_ = pose.rotation;
}

void Physics::DisableBody(Collider& c) {
  if (!c.HasBody() || !c.bodyEnabled_) return;
  world_.SetEnabled(c.body_, false);
  c.bodyEnabled_ = false;
}

void Physics::RefreshBodiesOf(SceneObject& object) {
  for (size_t i = 0; i < object.Components().size(); ++i) {
    auto* c = object.Components()[i]->As<Collider>();
    if (!c || c->IsDestroyed() || !c->HasBody()) continue;
    const PhysicsBody* physicsBody = c->AttachedPhysicsBody();
    const BodyPlan plan = PlanFor(*c, physicsBody, c->StaysStatic());
    // A physics body came or went, or one came for a collider that is not its first and stayed static.
    const bool unfollowed = physicsBody && !plan.carriesPhysicsBody && c->type_ == PhysicsBodyType::Static;
    // Two cases need a new body: the collider gained or lost the physics body, or it is static and
    // should now follow as kinematic. A collider that is already a kinematic follower is left
    // alone when the physics body goes.
    const bool stale = plan.carriesPhysicsBody != c->carriesPhysicsBody_ || (unfollowed && !c->StaysStatic());
    if (stale) c->Rebuild();
  }
}

// Sends changed values to the world, comparing each public field with its applied copy. Does
// nothing while the main collider is gone or has no body.
void Physics::ApplyPhysicsBody(PhysicsBody& rb) {
  Collider* c = rb.main_.Get();
  if (!c || !c->HasBody()) return;
  const PhysicsBodyId id = c->body_;
  if (rb.isKinematic != rb.appliedKinematic_) {
    rb.appliedKinematic_ = rb.isKinematic;
    world_.SetKinematic(id, rb.isKinematic);
    // FollowNodes branches on type_ right after this call, so a body switched to kinematic follows
    // its node in the same step.
    c->type_ = world_.GetType(id);
    // A body taken over by its node starts from where it is.
    const PhysicsPose pose = world_.GetPose(id);
    c->lastPosition_ = pose.position;
    c->lastRotation_ = pose.rotation;
  }
  if (rb.mass != rb.appliedMass_) {
    rb.appliedMass_ = rb.mass;
    world_.SetMass(id, rb.mass);
  }
  if (rb.drag != rb.appliedDrag_ || rb.angularDrag != rb.appliedAngularDrag_) {
    rb.appliedDrag_ = rb.drag;
    rb.appliedAngularDrag_ = rb.angularDrag;
    world_.SetDamping(id, rb.drag, rb.angularDrag);
  }
  if (rb.useGravity != rb.appliedGravity_) {
    rb.appliedGravity_ = rb.useGravity;
    world_.SetGravityEnabled(id, rb.useGravity);
  }
}

// Replaces a static body by a kinematic one the first time its node is found moved; position and
// rotation are the node's new pose. The collider keeps its slot, depth and sequence, so the list
// being walked by FollowNodes does not change order.
void Physics::MakeFollower(Collider& c, Vec3 position, Quat rotation) {
  const WorldPose pose = WorldPose::Of(c.Node());
  PhysicsBodyDesc desc;
  // Without a shape the static body stays, and as the last pose is not updated, the next step
  // tries again.
  if (!c.MakeShape(pose.scale, desc.shape)) return;
  desc.type = PhysicsBodyType::Kinematic;
  desc.center = Vec3::Scale(c.center, pose.scale);
  desc.isTrigger = c.isTrigger;
  // FollowNodes has already brought bodyLayer_ up to date and kept out invalid layers.
  desc.layer = c.bodyLayer_;
  desc.friction = c.friction;
  desc.restitution = c.bounciness;
  // Made where the static body was, so that it travels to the node and pushes on the way.
  desc.position = c.lastPosition_;
  desc.rotation = c.lastRotation_;
  desc.userValue = PackHandle(c.Handle());
  world_.DestroyBody(c.body_);
  c.body_ = world_.CreateBody(desc);
  if (c.body_.IsNull()) {
    // The old body is gone by now, so a refused one leaves the collider out of the list and
    // without a body.
    Unregister(c);
    c.bodyEnabled_ = false;
    return;
  }
  // The group belongs to the body and was lost with the old one.
  if (c.group_ != 0) world_.SetCollisionGroup(c.body_, c.group_);
  c.type_ = PhysicsBodyType::Kinematic;
  world_.SetKinematicTarget(c.body_, position, rotation);
  // Holds the target rather than the starting pose, so the next step sets a new target only if the
  // node moves again.
  c.lastPosition_ = position;
  c.lastRotation_ = rotation;
}

void Physics::Register(Collider& c) {
  c.slot_ = static_cast<int>(colliders_.size());
  c.depth_ = DepthOf(c.Node());
  c.sequence_ = nextSequence_++;
  colliders_.push_back(&c);
  ++liveCount_;
  // The new entry sits at the end whatever its depth; Compact moves it into place.
  dirty_ = true;
}

void Physics::Unregister(Collider& c) {
  // The slot is checked against the pointer before use, so a collider that is not in the list
  // clears nothing. The entry is nulled, not erased, because erasing would shift the slots of
  // those behind it.
  if (c.slot_ >= 0 && static_cast<size_t>(c.slot_) < colliders_.size() && colliders_[c.slot_] == &c) {
    colliders_[c.slot_] = nullptr;
    --liveCount_;
    dirty_ = true;
  }
  c.slot_ = -1;
}

void Physics::Compact() {
  std::erase(colliders_, nullptr);
  // Parents before children, so that writing a child's world pose is not undone by its parent's.
  std::sort(colliders_.begin(), colliders_.end(), [](const Collider* a, const Collider* b) {
    // The sequence breaks ties between equal depths. std::sort is not stable, so without it
    // siblings could change order from one Compact to the next.
    return a->depth_ != b->depth_ ? a->depth_ < b->depth_ : a->sequence_ < b->sequence_;
  });
  // Erasing and sorting moved the entries, and Unregister finds a collider by its slot.
  for (size_t i = 0; i < colliders_.size(); ++i) colliders_[i]->slot_ = static_cast<int>(i);
  std::erase(listeners_, nullptr);
  dirty_ = false;
}

void Physics::ObjectDestroyed(SceneObject& object) {
  // Their destroyed hooks normally did this already.
  for (const auto& component : object.Components()) {
    if (auto* c = component->As<Collider>(); c && c->HasBody() && c->physics_ == this) DestroyBody(*c);
  }
}

// ---- the step ----

void Physics::FollowNodes() {
  for (size_t i = 0; i < colliders_.size(); ++i) {
    Collider* c = colliders_[i];
    if (!c || !c->bodyEnabled_) continue;
    const int layer = c->Object().Layer();
    // An out of range layer leaves the body on the layer it had.
    if (layer != c->bodyLayer_ && PhysicsLayerMatrix::IsValidLayer(layer)) {
      world_.SetLayer(c->body_, layer);
      c->bodyLayer_ = layer;
    }
    if (c->carriesPhysicsBody_) {
      if (PhysicsBody* rb = c->AttachedPhysicsBody()) {
        if (rb->mass != rb->appliedMass_ || rb->drag != rb->appliedDrag_ ||
            rb->angularDrag != rb->appliedAngularDrag_ || rb->useGravity != rb->appliedGravity_ ||
            rb->isKinematic != rb->appliedKinematic_) {
          ApplyPhysicsBody(*rb);
        }
      }
    }
    // A dynamic body's pose comes from the simulation, so its node is not read. The test stands
    // after ApplyPhysicsBody, which may just have changed the type.
    if (c->type_ == PhysicsBodyType::Dynamic) continue;
    const WorldPose pose = WorldPose::Of(c->Node());
    // Compares exactly; a node at rest costs no call into the world.
    if (pose.position == c->lastPosition_ && pose.rotation == c->lastRotation_) continue;
    if (c->type_ == PhysicsBodyType::Kinematic) {
      world_.SetKinematicTarget(c->body_, pose.position, pose.rotation);
      c->lastPosition_ = pose.position;
      c->lastRotation_ = pose.rotation;
    } else if (c->StaysStatic()) {
      // A triangle mesh jumps to the new pose, without the push a kinematic target gives on the
      // way.
      world_.SetPose(c->body_, pose.position, pose.rotation);
      c->lastPosition_ = pose.position;
      c->lastRotation_ = pose.rotation;
    } else {
      MakeFollower(*c, pose.position, pose.rotation);
    }
  }
}

// Relies on the order left by Compact: with dynamic bodies on a parent and its child, the parent's
// node is set first and the child's world pose after it.
void Physics::WriteBackDynamic() {
  for (Collider* c : colliders_) {
    if (!c || !c->bodyEnabled_ || c->type_ != PhysicsBodyType::Dynamic) continue;
    const PhysicsPose pose = world_.GetPose(c->body_);
    c->Node().SetPositionAndRotation(pose.position, pose.rotation);
    c->lastPosition_ = pose.position;
    c->lastRotation_ = pose.rotation;
  }
}

void Physics::Deliver(Collider& receiver, Collider& other, const ContactEvent& event, PhysicsBodyId receiverBody) {
  // Tested here because hooks for an earlier contact, or for the other side of this one, may have
  // disabled or destroyed either collider.
  if (receiver.IsDestroyed() || other.IsDestroyed() || !receiver.IsActiveAndEnabled()) return;
  SceneObject& object = receiver.Object();
  const auto& components = object.Components();
  if (event.trigger) {
    // A hook may add components or switch the receiver off, so the size and the receiver's state
    // are read again on each turn.
    for (size_t i = 0; i < components.size() && receiver.IsActiveAndEnabled(); ++i) {
      Component* target = components[i].get();
      if (!target->IsActiveAndEnabled()) continue;
      engine_.CallHook(*target, "OnTriggerEnter", [&] { target->OnTriggerEnter(other); });
    }
    return;
  }
  Contact collision;
  collision.collider = &other;
  collision.otherObject = &other.Object();
  collision.physicsBody = other.AttachedPhysicsBody();
  // A receiver moving at 2 along x and another body at -3 give -5: the other comes towards it from
  // the positive side.
  collision.relativeVelocity =
      world_.GetLinearVelocity(event.Other(receiverBody)) - world_.GetLinearVelocity(receiverBody);
  collision.contactCount = event.pointCount;
  for (int i = 0; i < event.pointCount; ++i) collision.contacts[i] = event.PointFor(receiverBody, i);
  for (size_t i = 0; i < components.size() && receiver.IsActiveAndEnabled(); ++i) {
    Component* target = components[i].get();
    if (!target->IsActiveAndEnabled()) continue;
    engine_.CallHook(*target, "OnCollisionEnter", [&] { target->OnCollisionEnter(collision); });
  }
}

void Physics::DeliverContacts() {
  const auto enters = world_.ContactEnters();
  // Hooks may create and destroy bodies, so the loop walks its own copy of the events. The member
  // vector keeps its capacity between steps.
  enters_.assign(enters.begin(), enters.end());
  for (const ContactEvent& event : enters_) {
    // Looked up again before each side: the first side's hooks may have remade or destroyed either.
    Collider* a = ColliderOf(event.a);
    Collider* b = ColliderOf(event.b);
    if (!a || !b) continue;
    Deliver(*a, *b, event, event.a);
    a = ColliderOf(event.a);
    b = ColliderOf(event.b);
    if (!a || !b) continue;
    Deliver(*b, *a, event, event.b);
  }
}

// One simulation step; the order of the calls matters. Nodes are read before listeners run, so a
// node moved in BeforePhysicsStep reaches a following body at the next step.
void Physics::FixedStep(float h) {
  if (dirty_) Compact();
  FollowNodes();
  // The size is read on each turn, so a listener added during the pass is still called in it, and
  // a removed one is found null.
  for (size_t i = 0; i < listeners_.size(); ++i) {
    if (PhysicsStepListener* l = listeners_[i]) l->BeforePhysicsStep(h);
  }
  world_.Step(h);
  // Listeners may have made or destroyed bodies since the first Compact, and the write-back needs
  // parents first.
  if (dirty_) Compact();
  WriteBackDynamic();
  for (size_t i = 0; i < listeners_.size(); ++i) {
    if (PhysicsStepListener* l = listeners_[i]) l->AfterPhysicsStep(h);
  }
  // Comes last, so contact hooks find the nodes at their new poses and the listeners done; bodies
  // they change take part in the next step.
  DeliverContacts();
}

}  // namespace engine
