#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/math/Vec3.h"

namespace engine {

enum class PhysicsShapeType { Sphere, Capsule, Box, TriangleMesh };

// The collision shape of a body, in the body's local frame around PhysicsBodyDesc::center.
struct PhysicsShape {
  PhysicsShapeType type = PhysicsShapeType::Sphere;
  float radius = 0.5f;                 // Sphere, Capsule
  float height = 2.0f;                 // Capsule: total height along local y, both caps included
  Vec3 halfExtents{0.5f, 0.5f, 0.5f};  // Box
  // TriangleMesh (static bodies only): three indices per triangle. Either winding is hit by casts.
  std::vector<Vec3> vertices;
  std::vector<uint32_t> indices;

  static PhysicsShape Sphere(float radius) {
    PhysicsShape s;
    s.type = PhysicsShapeType::Sphere;
    s.radius = radius;
    return s;
  }
  static PhysicsShape Capsule(float radius, float height) {
    PhysicsShape s;
    s.type = PhysicsShapeType::Capsule;
    s.radius = radius;
    s.height = height;
    return s;
  }
  static PhysicsShape Box(Vec3 halfExtents) {
    PhysicsShape s;
    s.type = PhysicsShapeType::Box;
    s.halfExtents = halfExtents;
    return s;
  }
  static PhysicsShape TriangleMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
    PhysicsShape s;
    s.type = PhysicsShapeType::TriangleMesh;
    s.vertices = std::move(vertices);
    s.indices = std::move(indices);
    return s;
  }
};

}  // namespace engine
