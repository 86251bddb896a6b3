/*
 * Shared shorthand for the physics tests: describing bodies, comparing vectors and searching the
 * last step's contact events.
 */
#pragma once

#include <gtest/gtest.h>

#include "engine/physics/PhysicsWorld.h"

namespace engine::physics_test {

inline constexpr float kStep = 1.0f / 60.0f;

inline PhysicsBodyDesc Body(PhysicsBodyType type, PhysicsShape shape, Vec3 position, int layer = 0) {
  PhysicsBodyDesc d;
  d.type = type;
  d.shape = std::move(shape);
  d.position = position;
  d.layer = layer;
  return d;
}

inline PhysicsBodyDesc Trigger(PhysicsBodyDesc d) {
  d.isTrigger = true;
  return d;
}

// An eps of 0 demands exact equality, which tests use for bodies that must not move at all.
inline void ExpectVecNear(Vec3 actual, Vec3 expected, float eps) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

// Enter events of the last step that involve both bodies.
inline int CountEnters(const PhysicsWorld& world, PhysicsBodyId a, PhysicsBodyId b) {
  int n = 0;
  // The bool adds 0 or 1, and the order of a and b does not matter.
  for (const ContactEvent& e : world.ContactEnters()) n += e.Involves(a) && e.Involves(b);
  return n;
}

inline int CountExits(const PhysicsWorld& world, PhysicsBodyId a, PhysicsBodyId b) {
  int n = 0;
  for (const ContactEvent& e : world.ContactExits()) n += e.Involves(a) && e.Involves(b);
  return n;
}

// Gives the first match or null. The event belongs to the last step, so use the pointer before the
// next Step.
inline const ContactEvent* FindEnter(const PhysicsWorld& world, PhysicsBodyId a, PhysicsBodyId b) {
  for (const ContactEvent& e : world.ContactEnters()) {
    if (e.Involves(a) && e.Involves(b)) return &e;
  }
  return nullptr;
}

}  // namespace engine::physics_test
