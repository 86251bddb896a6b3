#pragma once
// Scalar helpers used across the engine and the game. Angles are in degrees unless named *Rad.

#include <algorithm>
#include <cmath>

namespace engine::math {

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;
inline constexpr float kEpsilon = 1e-6f;

inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float InverseLerp(float a, float b, float v) { return a == b ? 0.0f : Clamp01((v - a) / (b - a)); }
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

// v wrapped into [0, length).
inline float Repeat(float v, float length) {
  return Clamp(v - std::floor(v / length) * length, 0.0f, length);
}

// v bounced back and forth between 0 and length.
inline float PingPong(float v, float length) {
  const float t = Repeat(v, length * 2.0f);
  return length - std::fabs(t - length);
}

inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

// Shortest signed difference between two angles, in (-180, 180].
inline float DeltaAngle(float current, float target) {
  float d = Repeat(target - current, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  return d;
}

inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

// An angle in degrees taken into (-180, 180].
inline float WrapAngle180(float a) {
  a = Repeat(a, 360.0f);
  return a > 180.0f ? a - 360.0f : a;
}

inline float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

inline bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-37f * 8.0f);
}

}  // namespace engine::math
