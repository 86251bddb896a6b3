#include "engine/random/Random.h"

namespace engine {
namespace {

constexpr uint64_t kMultiplier = 6364136223846793005ULL;
// Odd LCG increment: the stream selector (54 << 1) | 1 of the reference generator's demo seeding.
constexpr uint64_t kIncrement = (54ULL << 1) | 1ULL;
constexpr uint32_t kValueSteps = 1u << 24;  // floats k / 2^24 are exact for every k up to 2^24

}  // namespace

Random::Random(uint64_t seed) { Seed(seed); }

void Random::Seed(uint64_t seed) {
  state_ = 0;
  NextU32();
  state_ += seed;
  NextU32();
}

uint32_t Random::NextU32() {
  const uint64_t old = state_;
  state_ = old * kMultiplier + kIncrement;
  const auto xorShifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rotation = static_cast<uint32_t>(old >> 59u);
  return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

uint32_t Random::Below(uint32_t bound) {
  // Multiply-shift with rejection of the few low products that would make some results likelier.
  uint64_t product = static_cast<uint64_t>(NextU32()) * bound;
  auto low = static_cast<uint32_t>(product);
  if (low < bound) {
    const uint32_t threshold = (0u - bound) % bound;
    while (low < threshold) {
      product = static_cast<uint64_t>(NextU32()) * bound;
      low = static_cast<uint32_t>(product);
    }
  }
  return static_cast<uint32_t>(product >> 32);
}

float Random::Value() {
  return static_cast<float>(Below(kValueSteps + 1)) * (1.0f / static_cast<float>(kValueSteps));
}

float Random::Range(float a, float b) {
  const float v = Value();
  if (v == 1.0f) return b;
  const float r = a + (b - a) * v;
  // Rounding of a + (b - a) * v can step just past b for v close to 1.
  const float lo = a < b ? a : b;
  const float hi = a < b ? b : a;
  return r < lo ? lo : (r > hi ? hi : r);
}

int Random::Range(int a, int b) {
  if (a == b) return a;
  const int64_t span = static_cast<int64_t>(b) - static_cast<int64_t>(a);
  if (span > 0) {
    return static_cast<int>(static_cast<int64_t>(a) + Below(static_cast<uint32_t>(span)));
  }
  return static_cast<int>(static_cast<int64_t>(a) - Below(static_cast<uint32_t>(-span)));
}

}  // namespace engine
