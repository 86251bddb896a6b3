#pragma once

#include <array>
#include <cstdint>

#include "engine/physics/PhysicsBodyDesc.h"

namespace engine {

// Which layers touch which: a symmetric 32 x 32 table, every pair colliding by default.
class PhysicsLayerMatrix {
 public:
  PhysicsLayerMatrix() { rows_.fill(kAllPhysicsLayers); }

  static constexpr bool IsValidLayer(int layer) { return layer >= 0 && layer < kPhysicsLayerCount; }

  // Out-of-range layers are refused (logged); returns whether the table changed.
  bool Set(int a, int b, bool collide);
  // False for out-of-range layers.
  bool Collide(int a, int b) const {
    return IsValidLayer(a) && IsValidLayer(b) && (rows_[static_cast<size_t>(a)] >> b & 1u) != 0;
  }
  // Bit i set when `layer` collides with layer i.
  uint32_t Row(int layer) const { return IsValidLayer(layer) ? rows_[static_cast<size_t>(layer)] : 0u; }

 private:
  std::array<uint32_t, kPhysicsLayerCount> rows_;
};

}  // namespace engine
