#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/physics/PhysicsBodyId.h"
#include "engine/physics/PhysicsLayerMatrix.h"
#include "engine/physics/detail/BodyRecord.h"
#include "engine/physics/detail/ContactTracker.h"
#include "engine/physics/detail/IslandSolveWorld.h"
#include "engine/physics/detail/LayerPairFilter.h"

namespace engine::detail {

// Everything behind PhysicsWorld. The member order is Bullet's construction order; the destructor
// takes joints and bodies out of the world before the world goes.
struct PhysicsWorldState {
  PhysicsWorldState();
  ~PhysicsWorldState();
  PhysicsWorldState(const PhysicsWorldState&) = delete;
  PhysicsWorldState& operator=(const PhysicsWorldState&) = delete;

  // Null when the handle is stale; the Require forms also log it.
  BodyRecord* Find(PhysicsBodyId id);
  const BodyRecord* Find(PhysicsBodyId id) const;
  BodyRecord* Require(PhysicsBodyId id);
  const BodyRecord* Require(PhysicsBodyId id) const;
  JointRecord* Find(PhysicsJointId id);
  const JointRecord* Find(PhysicsJointId id) const;
  JointRecord* Require(PhysicsJointId id);
  const JointRecord* Require(PhysicsJointId id) const;
  PhysicsBodyId IdOf(uint32_t index) const { return {index, bodies[index].generation}; }

  // Puts an enabled body into the Bullet world, with its joints whose other body is there too.
  void Insert(BodyRecord& record);
  // Takes a body and its joints out of the Bullet world.
  void Remove(BodyRecord& record);
  // The gravity the body's type and switch call for.
  void ApplyGravity(BodyRecord& record) const;
  void DestroyJoint(uint32_t index);
  // Joint indices that use the body, into `out`.
  void JointsOf(uint32_t bodyIndex, std::vector<uint32_t>& out) const;
  // Drops the body's broadphase pairs, and with them contact points that Bullet would otherwise
  // keep unrefreshed once a pair stops being collided (a new joint, an ignored pair).
  void DropPairs(BodyRecord& record);

  btDefaultCollisionConfiguration configuration;
  btCollisionDispatcher dispatcher{&configuration};
  PhysicsLayerMatrix layers;
  LayerPairFilter pairFilter{layers};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  IslandSolveWorld world{&dispatcher, &broadphase, &solver, &configuration};

  std::vector<BodyRecord> bodies;
  std::vector<uint32_t> freeBodies;
  int bodyCount = 0;
  std::vector<JointRecord> joints;
  std::vector<uint32_t> freeJoints;
  int jointCount = 0;
  std::vector<uint32_t> pendingTargets;
  std::vector<uint32_t> scratchJoints;
  // Body index pairs set apart with SetCollisionIgnored, lower index first.
  std::vector<std::pair<uint32_t, uint32_t>> ignoredPairs;
  ContactTracker contacts;
  btVector3 gravity;
  bool layersChanged = false;
};

}  // namespace engine::detail
