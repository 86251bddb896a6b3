#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/physics/PhysicsBodyDesc.h"

namespace engine::detail {

// Vertex and index copies that a triangle mesh shape reads from for as long as it lives.
struct MeshData {
  std::vector<btScalar> vertices;
  std::vector<int> indices;
  std::unique_ptr<btTriangleIndexVertexArray> array;
};

// One slot of the body table. Bullet's body carries the slot index as its user index and the layer
// as its second user index and the collision group as its third, so that filters and contact scans
// need not come back here.
struct BodyRecord {
  uint32_t generation = 1;
  bool alive = false;
  std::unique_ptr<MeshData> mesh;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btRigidBody> body;
  PhysicsBodyType type = PhysicsBodyType::Static;
  Vec3 center;
  float mass = 0.0f;
  uint64_t userValue = 0;
  int layer = 0;
  bool isTrigger = false;
  bool enabled = true;
  bool gravityEnabled = true;
  bool targetPending = false;
  Vec3 targetPosition;
  Quat targetRotation;
};

struct JointRecord {
  uint32_t generation = 1;
  bool alive = false;
  std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
  uint32_t bodyA = 0;
  uint32_t bodyB = 0;
  bool inWorld = false;
  bool collideConnected = false;
};

}  // namespace engine::detail
