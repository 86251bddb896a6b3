/*
 * Writes one layer pair into the symmetric table and reports whether anything changed.
 */
#include "engine/physics/PhysicsLayerMatrix.h"

#include "engine/log/Log.h"

namespace engine {

bool PhysicsLayerMatrix::Set(int a, int b, bool collide) {
  if (!IsValidLayer(a) || !IsValidLayer(b)) {
    Log::Warning("PhysicsWorld: layer out of range");
    return false;
  }
  if (Collide(a, b) == collide) return false;
  const uint32_t bitA = 1u << a;
  const uint32_t bitB = 1u << b;
  // Collide reads one row, so both are written: Set(2, 5, false) clears bit 5 of row 2 and bit 2
  // of row 5.
  if (collide) {
    rows_[static_cast<size_t>(a)] |= bitB;
    rows_[static_cast<size_t>(b)] |= bitA;
  } else {
    rows_[static_cast<size_t>(a)] &= ~bitB;
    rows_[static_cast<size_t>(b)] &= ~bitA;
  }
  return true;
}

}  // namespace engine
