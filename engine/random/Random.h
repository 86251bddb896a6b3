#pragma once
// Seedable, deterministic random numbers: the same seed gives the same sequence on every platform
// and standard library (no std distributions, whose results differ between implementations).

#include <cstdint>

namespace engine {

// PCG32 (XSH-RR output over a 64-bit LCG) with uniform mappings built on exact integer draws.
class Random {
 public:
  explicit Random(uint64_t seed);

  // Restarts the sequence as a new Random(seed) would.
  void Seed(uint64_t seed);

  // Uniform over all 2^32 values.
  uint32_t NextU32();

  // Uniform on the grid k / 2^24, k = 0 .. 2^24: 0 and 1 are both possible.
  float Value();

  // Uniform in [a, b] (or [b, a] when a > b); both ends can come out.
  float Range(float a, float b);

  // Uniform integer in [a, b); Range(a, a) is a; when a > b, in (b, a].
  int Range(int a, int b);

 private:
  // Uniform in [0, bound), bound > 0, without modulo bias.
  uint32_t Below(uint32_t bound);

  uint64_t state_ = 0;
};

}  // namespace engine
