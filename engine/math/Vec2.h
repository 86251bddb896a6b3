/*
 * Small 2D value types, one of floats with vector arithmetic and one of ints with equality only.
 * Equality is exact, with no tolerance. Helpers that divide by a length check it first, so a zero
 * vector does not turn into NaN.
 */
#pragma once

#include <cmath>

#include "engine/math/MathUtil.h"

namespace engine {

struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vec2 Zero() { return {0.0f, 0.0f}; }
  static constexpr Vec2 One() { return {1.0f, 1.0f}; }

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
  Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
  constexpr bool operator==(const Vec2&) const = default;

  float Magnitude() const { return std::sqrt(x * x + y * y); }
  constexpr float SqrMagnitude() const { return x * x + y * y; }
  Vec2 Normalized() const {
    const float m = Magnitude();
    // Lengths up to kEpsilon give the zero vector, which callers can test for.
    return m > math::kEpsilon ? Vec2{x / m, y / m} : Vec2{};
  }

  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Magnitude(); }
  static Vec2 Lerp(Vec2 a, Vec2 b, float t) {
    t = math::Clamp01(t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static Vec2 MoveTowards(Vec2 current, Vec2 target, float maxDelta) {
    const Vec2 d = target - current;
    const float m = d.Magnitude();
    // Returning target itself lands on it exactly and never overshoots. From (0, 0) to (3, 4) the
    // distance is 5, so maxDelta 2 gives (1.2, 1.6).
    if (m <= maxDelta || m == 0.0f) return target;
    return current + d / m * maxDelta;
  }
  static Vec2 ClampMagnitude(Vec2 v, float maxLength) {
    const float m = v.Magnitude();
    // Only longer vectors are scaled, keeping their direction: (3, 4) with maxLength 2.5 becomes
    // (1.5, 2).
    return m > maxLength && m > 0.0f ? v / m * maxLength : v;
  }
};

inline constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }

struct Vec2Int {
  int x = 0;
  int y = 0;
  constexpr bool operator==(const Vec2Int&) const = default;
};

}  // namespace engine
