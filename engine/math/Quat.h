#pragma once

#include <cmath>

#include "engine/math/Vec3.h"

namespace engine {

// A unit rotation. Euler angles (x, y, z) in degrees compose as R = Ry * Rx * Rz: yaw about y first,
// then pitch about x, then roll about z, so Euler(pitch, yaw, 0) is a first-person view. A positive
// yaw turns right (clockwise seen from above); a positive pitch looks down.
struct Quat {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;
  float w = 1.0f;

  constexpr Quat() = default;
  constexpr Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static constexpr Quat Identity() { return {0.0f, 0.0f, 0.0f, 1.0f}; }

  constexpr bool operator==(const Quat&) const = default;

  constexpr Quat operator*(const Quat& o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y,
            w * o.y + y * o.w + z * o.x - x * o.z,
            w * o.z + z * o.w + x * o.y - y * o.x,
            w * o.w - x * o.x - y * o.y - z * o.z};
  }
  // Inline, as the other small operations here: transform chains call them per node and per part.
  Vec3 operator*(Vec3 v) const {
    // v' = v + 2w(u x v) + 2u x (u x v), u the vector part.
    const Vec3 u{x, y, z};
    const Vec3 t = Vec3::Cross(u, v) * 2.0f;
    return v + t * w + Vec3::Cross(u, t);
  }

  constexpr Quat Conjugate() const { return {-x, -y, -z, w}; }
  Quat Inverse() const {
    const float n = Dot(*this, *this);
    if (n < 1e-20f) return Identity();
    return {-x / n, -y / n, -z / n, w / n};
  }
  Quat Normalized() const {
    const float n = std::sqrt(Dot(*this, *this));
    if (n < 1e-20f) return Identity();
    return {x / n, y / n, z / n, w / n};
  }
  static constexpr float Dot(const Quat& a, const Quat& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }

  // Angles in degrees, each read back in [0, 360).
  Vec3 EulerAngles() const;
  // Rotation from Euler angles in degrees. Angles within +-180 give w >= 0, so a pure yaw t has
  // y = sin(t / 2).
  static Quat Euler(float xDeg, float yDeg, float zDeg);
  static Quat Euler(Vec3 deg) { return Euler(deg.x, deg.y, deg.z); }
  static Quat AngleAxis(float deg, Vec3 axis);
  // Rotation whose forward (z) is `forward` and whose up is as close to `up` as it can be.
  static Quat LookRotation(Vec3 forward, Vec3 up = Vec3::Up());
  static Quat FromToRotation(Vec3 from, Vec3 to);
  // Angle in degrees between two rotations.
  static float Angle(const Quat& a, const Quat& b);
  // Spherical blend along the shorter arc.
  static Quat Slerp(const Quat& a, const Quat& b, float t);
  static Quat SlerpUnclamped(const Quat& a, const Quat& b, float t);
  // Component-wise blend along the shorter arc, normalised.
  static Quat Lerp(const Quat& a, const Quat& b, float t);
  static Quat RotateTowards(const Quat& from, const Quat& to, float maxDegrees);
};

}  // namespace engine
