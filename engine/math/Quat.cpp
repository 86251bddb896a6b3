/*
 * Converts rotations between quaternions, Euler angles, axes and directions, and blends them.
 * LookRotation builds three perpendicular axes and hands them to FromBasis, while Euler and
 * EulerAngles rely on the same rotation order and must change together. Slerp and RotateTowards
 * only choose a fraction and leave the arc to SlerpUnclamped. Since q and -q are the same
 * rotation, the blends and Angle accept either sign.
 */
#include "engine/math/Quat.h"

#include <cmath>

namespace engine {
namespace {

float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0.0f) r += 360.0f;
  // fmod of a value just below 0 can round up to exactly 360.
  return r >= 360.0f ? 0.0f : r;
}

// Expects perpendicular unit axes. Each branch first finds a component that is clearly non-zero,
// because s is four times it and divides the others. A half turn about y has trace -1 and m11 = 1,
// so the third branch gives s = 4 and y = 1.
Quat FromBasis(Vec3 xAxis, Vec3 yAxis, Vec3 zAxis) {
  // Columns of the rotation matrix are the rotated axes.
  const float m00 = xAxis.x, m01 = yAxis.x, m02 = zAxis.x;
  const float m10 = xAxis.y, m11 = yAxis.y, m12 = zAxis.y;
  const float m20 = xAxis.z, m21 = yAxis.z, m22 = zAxis.z;
  const float trace = m00 + m11 + m22;
  Quat q;
  if (trace > 0.0f) {
    const float s = std::sqrt(trace + 1.0f) * 2.0f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    const float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    const float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    const float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

}  // namespace

Vec3 Quat::EulerAngles() const {
  const Quat q = Normalized();
  const float m02 = 2.0f * (q.x * q.z + q.w * q.y);
  const float m22 = 1.0f - 2.0f * (q.x * q.x + q.y * q.y);
  const float m12 = 2.0f * (q.y * q.z - q.w * q.x);
  const float m10 = 2.0f * (q.x * q.y + q.w * q.z);
  const float m11 = 1.0f - 2.0f * (q.x * q.x + q.z * q.z);
  // Rounding can push the sine slightly past 1, where asin would return NaN.
  const float sinPitch = math::Clamp(-m12, -1.0f, 1.0f);
  float pitch, yaw, roll;
  // Within about 0.26 degrees of vertical, m02 and m22 are nearly 0 and their atan2 would be
  // mostly noise. At pitch 90, yaw 30 with roll 10 reads back as yaw 20, roll 0.
  if (std::fabs(sinPitch) > 0.99999f) {
    // Looking straight up or down: yaw and roll share one axis, so put it all in yaw.
    const float m00 = 1.0f - 2.0f * (q.y * q.y + q.z * q.z);
    const float m20 = 2.0f * (q.x * q.z - q.w * q.y);
    pitch = std::asin(sinPitch);
    yaw = std::atan2(-m20, m00);
    roll = 0.0f;
  } else {
    pitch = std::asin(sinPitch);
    yaw = std::atan2(m02, m22);
    roll = std::atan2(m10, m11);
  }
  return {Wrap360(pitch * math::kRadToDeg), Wrap360(yaw * math::kRadToDeg), Wrap360(roll * math::kRadToDeg)};
}

Quat Quat::Euler(float xDeg, float yDeg, float zDeg) {
  const float hx = xDeg * math::kDegToRad * 0.5f;
  const float hy = yDeg * math::kDegToRad * 0.5f;
  const float hz = zDeg * math::kDegToRad * 0.5f;
  const Quat qx{std::sin(hx), 0.0f, 0.0f, std::cos(hx)};
  const Quat qy{0.0f, std::sin(hy), 0.0f, std::cos(hy)};
  const Quat qz{0.0f, 0.0f, std::sin(hz), std::cos(hz)};
  Quat q = qy * qx * qz;
  // Half angles up to 90 degrees can still multiply to a negative w: (120, 120, -120) gives about
  // -0.52, so all four signs flip. The small tolerance keeps a yaw of 180, whose w is only
  // rounding noise, at y = +1. Larger angles keep their sign, so a yaw of 360 stays at w = -1.
  const bool withinHalfTurn = std::fabs(xDeg) <= 180.0f && std::fabs(yDeg) <= 180.0f && std::fabs(zDeg) <= 180.0f;
  if (withinHalfTurn && q.w < -1e-6f) q = {-q.x, -q.y, -q.z, -q.w};
  return q;
}

Quat Quat::AngleAxis(float deg, Vec3 axis) {
  const Vec3 n = axis.Normalized();
  if (n.SqrMagnitude() == 0.0f) return Identity();
  const float h = deg * math::kDegToRad * 0.5f;
  const float s = std::sin(h);
  return {n.x * s, n.y * s, n.z * s, std::cos(h)};
}

Quat Quat::LookRotation(Vec3 forward, Vec3 up) {
  const Vec3 f = forward.Normalized();
  if (f.SqrMagnitude() == 0.0f) return Identity();
  Vec3 r = Vec3::Cross(up, f);
  if (r.SqrMagnitude() < 1e-12f) {
    // Up parallel to forward: any perpendicular right axis will do.
    r = Vec3::Cross(std::fabs(f.x) < 0.9f ? Vec3::Right() : Vec3::Forward(), f);
    // Crossing twice leaves the part of the helper axis perpendicular to f; looking straight up,
    // that is Right itself.
    r = Vec3::Cross(f, r);
  }
  r = r.Normalized();
  const Vec3 u = Vec3::Cross(f, r);
  return FromBasis(r, u, f);
}

Quat Quat::FromToRotation(Vec3 from, Vec3 to) {
  const Vec3 a = from.Normalized();
  const Vec3 b = to.Normalized();
  const float d = Vec3::Dot(a, b);
  if (d >= 1.0f - 1e-6f) return Identity();
  // For opposite directions the cross product and 1 + d both vanish, so a half turn about some
  // axis perpendicular to a is used.
  if (d <= -1.0f + 1e-6f) {
    Vec3 axis = Vec3::Cross(Vec3::Right(), a);
    if (axis.SqrMagnitude() < 1e-6f) axis = Vec3::Cross(Vec3::Up(), a);
    return AngleAxis(180.0f, axis);
  }
  const Vec3 c = Vec3::Cross(a, b);
  // The vector part has length sin(angle) and w is 1 + cos(angle), which normalises to the
  // half-angle form. At 90 degrees both are 1 and become 0.707.
  return Quat{c.x, c.y, c.z, 1.0f + d}.Normalized();
}

float Quat::Angle(const Quat& a, const Quat& b) {
  const float d = std::fabs(Dot(a.Normalized(), b.Normalized()));
  return d >= 1.0f ? 0.0f : 2.0f * std::acos(d) * math::kRadToDeg;
}

Quat Quat::Slerp(const Quat& a, const Quat& b, float t) { return SlerpUnclamped(a, b, math::Clamp01(t)); }

Quat Quat::SlerpUnclamped(const Quat& a, const Quat& b, float t) {
  Quat end = b;
  float cosTheta = Dot(a, b);
  if (cosTheta < 0.0f) {
    end = {-b.x, -b.y, -b.z, -b.w};
    cosTheta = -cosTheta;
  }
  // Below about 1.8 degrees between the quaternions (3.6 of rotation) sin(theta) gets too small to
  // divide by, and a straight blend is practically the same.
  if (cosTheta > 0.9995f) {
    return Quat{a.x + (end.x - a.x) * t, a.y + (end.y - a.y) * t, a.z + (end.z - a.z) * t,
                a.w + (end.w - a.w) * t}.Normalized();
  }
  const float theta = std::acos(cosTheta);
  const float s = std::sin(theta);
  const float wa = std::sin((1.0f - t) * theta) / s;
  const float wb = std::sin(t * theta) / s;
  return Quat{a.x * wa + end.x * wb, a.y * wa + end.y * wb, a.z * wa + end.z * wb, a.w * wa + end.w * wb}
      .Normalized();
}

Quat Quat::Lerp(const Quat& a, const Quat& b, float t) {
  t = math::Clamp01(t);
  const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
  return Quat{a.x + (b.x * sign - a.x) * t, a.y + (b.y * sign - a.y) * t, a.z + (b.z * sign - a.z) * t,
              a.w + (b.w * sign - a.w) * t}.Normalized();
}

Quat Quat::RotateTowards(const Quat& from, const Quat& to, float maxDegrees) {
  const float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  // The cap at 1 prevents overshoot: 90 degrees apart with a limit of 30 gives t = 1/3. A negative
  // limit turns away from the target.
  return SlerpUnclamped(from, to, std::fmin(1.0f, maxDegrees / angle));
}

// Direction and length blend separately: from (2, 0, 0) to (0, 0, 4) at t = 0.5 the result is 3
// long and turned 45 degrees. A vector of almost no length has no usable direction, so that case
// blends linearly.
Vec3 Vec3::Slerp(Vec3 a, Vec3 b, float t) {
  t = math::Clamp01(t);
  const float la = a.Magnitude();
  const float lb = b.Magnitude();
  if (la < math::kEpsilon || lb < math::kEpsilon) return LerpUnclamped(a, b, t);
  const Vec3 na = a / la;
  const Vec3 nb = b / lb;
  const float length = la + (lb - la) * t;
  const float d = math::Clamp(Dot(na, nb), -1.0f, 1.0f);
  if (d > 0.9995f) return LerpUnclamped(na, nb, t).Normalized() * length;
  Quat turn;
  // Nearly opposite vectors give no reliable cross product, so any axis perpendicular to na
  // serves.
  if (d < -0.9995f) {
    Vec3 axis = Cross(na, Right());
    if (axis.SqrMagnitude() < 1e-6f) axis = Cross(na, Up());
    turn = Quat::AngleAxis(180.0f * t, axis);
  } else {
    turn = Quat::AngleAxis(std::acos(d) * math::kRadToDeg * t, Cross(na, nb));
  }
  return (turn * na) * length;
}

}  // namespace engine
