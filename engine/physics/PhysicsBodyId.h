#pragma once

#include <cstdint>

namespace engine {

// Handles into a PhysicsWorld. The generation changes each time a slot is reused, so a handle kept
// past its body's destruction is recognised as stale instead of reaching another body.
// Generation 0 is never issued: a default-constructed handle is the null handle.
struct PhysicsBodyId {
  uint32_t index = 0;
  uint32_t generation = 0;

  constexpr bool IsNull() const { return generation == 0; }
  constexpr bool operator==(const PhysicsBodyId&) const = default;
};

struct PhysicsJointId {
  uint32_t index = 0;
  uint32_t generation = 0;

  constexpr bool IsNull() const { return generation == 0; }
  constexpr bool operator==(const PhysicsJointId&) const = default;
};

}  // namespace engine
