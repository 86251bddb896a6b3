#pragma once
// A 4x4 float matrix, column-major (m[col * 4 + row]) as OpenGL takes it; points are columns, so
// A * B applies B first.

#include <array>

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

struct Mat4 {
  std::array<float, 16> m{};

  static Mat4 Identity();
  static Mat4 Translation(Vec3 t);
  static Mat4 Rotation(const Quat& q);
  static Mat4 Scale(Vec3 s);
  // Translation * Rotation * Scale.
  static Mat4 TRS(Vec3 t, const Quat& q, Vec3 s);

  float operator()(int row, int col) const { return m[static_cast<size_t>(col * 4 + row)]; }
  float& operator()(int row, int col) { return m[static_cast<size_t>(col * 4 + row)]; }

  Mat4 operator*(const Mat4& o) const;
  // (p, 1) transformed, divided by the resulting w.
  Vec3 MultiplyPoint(Vec3 p) const;
  // (p, 1) transformed, without the projective row.
  Vec3 MultiplyPoint3x4(Vec3 p) const;
  // (v, 0) transformed.
  Vec3 MultiplyVector(Vec3 v) const;
  // The w of (p, 1) transformed.
  float TransformW(Vec3 p) const;
  Mat4 Transposed() const;
  // The general inverse; a singular matrix gives the identity.
  Mat4 Inverse() const;
};

}  // namespace engine
