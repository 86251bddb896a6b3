/*
 * A 3D float vector used for points, directions, scales and Euler angles. Methods return new
 * values, except the compound assignments and the mutable index, which change the vector in place.
 * Divisions by a length are guarded in the named helpers but not in operator/, where the caller
 * must rule out zero.
 */
#pragma once

#include <cmath>

#include "engine/math/MathUtil.h"

namespace engine {

// World axes: x right, y up, z forward (a left-handed frame).
struct Vec3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

  static constexpr Vec3 Zero() { return {0.0f, 0.0f, 0.0f}; }
  static constexpr Vec3 One() { return {1.0f, 1.0f, 1.0f}; }
  static constexpr Vec3 Up() { return {0.0f, 1.0f, 0.0f}; }
  static constexpr Vec3 Down() { return {0.0f, -1.0f, 0.0f}; }
  static constexpr Vec3 Right() { return {1.0f, 0.0f, 0.0f}; }
  static constexpr Vec3 Left() { return {-1.0f, 0.0f, 0.0f}; }
  static constexpr Vec3 Forward() { return {0.0f, 0.0f, 1.0f}; }
  static constexpr Vec3 Back() { return {0.0f, 0.0f, -1.0f}; }

  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
  Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
  Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  Vec3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
  constexpr bool operator==(const Vec3&) const = default;
  // Every index other than 0 and 1 reaches z, with no range check.
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
  Vec3 Normalized() const {
    const float m = Magnitude();
    // The zero result for tiny vectors is relied on by Quat::AngleAxis and Quat::LookRotation to
    // detect a missing direction.
    return m > math::kEpsilon ? Vec3{x / m, y / m, z / m} : Vec3{};
  }

  static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // Swapping the arguments negates the result. Cross(Right(), Up()) is Forward(), and Cross(Up(),
  // Forward()) is Right().
  static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vec3 a, Vec3 b) { return (a - b).Magnitude(); }
  static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return LerpUnclamped(a, b, math::Clamp01(t)); }
  // t outside 0..1 carries on past the ends: t = 2 lands as far beyond b as a is before it.
  static Vec3 LerpUnclamped(Vec3 a, Vec3 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxDelta) {
    const Vec3 d = target - current;
    const float m = d.Magnitude();
    // The zero test matters when maxDelta is negative, as the first test then fails even at the
    // target and the division would give NaN.
    if (m <= maxDelta || m == 0.0f) return target;
    return current + d / m * maxDelta;
  }
  static Vec3 ClampMagnitude(Vec3 v, float maxLength) {
    const float m = v.Magnitude();
    return m > maxLength && m > 0.0f ? v / m * maxLength : v;
  }
  static Vec3 Project(Vec3 v, Vec3 onNormal) {
    // Dividing by the squared length means onNormal need not be unit: (3, 4, 0) onto (2, 0, 0)
    // gives 6 / 4 = 1.5, hence (3, 0, 0). A normal shorter than about 0.001 counts as zero.
    const float d = Dot(onNormal, onNormal);
    return d < math::kEpsilon ? Vec3{} : onNormal * (Dot(v, onNormal) / d);
  }
  // With a zero normal nothing is removed and v comes back unchanged.
  static Vec3 ProjectOnPlane(Vec3 v, Vec3 planeNormal) { return v - Project(v, planeNormal); }
  // Unsigned angle between two directions, in degrees.
  static float Angle(Vec3 a, Vec3 b) {
    const float d = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
    if (d < 1e-15f) return 0.0f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN.
    return std::acos(math::Clamp(Dot(a, b) / d, -1.0f, 1.0f)) * math::kRadToDeg;
  }
  // Spherical blend: direction turns along the great arc, length blends linearly.
  static Vec3 Slerp(Vec3 a, Vec3 b, float t);
};

inline constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }

}  // namespace engine
