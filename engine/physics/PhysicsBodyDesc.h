#pragma once

#include <cstdint>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"
#include "engine/physics/PhysicsShape.h"

namespace engine {

// Static bodies never move by themselves; kinematic bodies follow SetKinematicTarget and push
// dynamic ones; dynamic bodies are moved by the simulation.
enum class PhysicsBodyType { Static, Kinematic, Dynamic };

inline constexpr int kPhysicsLayerCount = 32;
inline constexpr uint32_t kAllPhysicsLayers = 0xFFFFFFFFu;

struct PhysicsBodyDesc {
  PhysicsBodyType type = PhysicsBodyType::Dynamic;
  PhysicsShape shape;
  // The shape's centre in the body's local frame. It is also the centre of mass.
  Vec3 center;
  // A trigger reports contacts but never pushes nor is pushed.
  bool isTrigger = false;
  int layer = 0;  // 0..31
  // Used by dynamic bodies, and kept by kinematic ones for a later switch to dynamic.
  float mass = 1.0f;
  float linearDamping = 0.0f;
  float angularDamping = 0.05f;
  float friction = 0.5f;
  float restitution = 0.0f;
  bool gravityEnabled = true;
  Vec3 position;
  Quat rotation;
  // Opaque to the physics world; handed back with casts so that callers can find their owner.
  uint64_t userValue = 0;
};

}  // namespace engine
