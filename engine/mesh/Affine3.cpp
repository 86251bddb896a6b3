/*
 * Builds, multiplies and inverts affine transforms, and derives a scene node's local and world
 * matrices from them. The first three columns hold rotation times scale and the fourth the
 * translation, with a bottom row of 0 0 0 1 implied.
 */
#include "engine/mesh/Affine3.h"

#include <cmath>

#include "engine/object/SceneNode.h"

namespace engine {

Affine3 Affine3::TRS(Vec3 t, Quat r, Vec3 s) {
  // The products below give a pure rotation only for a unit quaternion.
  const Quat q = r.Normalized();
  const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
  const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
  const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
  Affine3 a;
  // Each column takes one scale factor, so scale acts before rotation.
  a.m[0][0] = (1 - 2 * (yy + zz)) * s.x;
  a.m[0][1] = 2 * (xy - wz) * s.y;
  a.m[0][2] = 2 * (xz + wy) * s.z;
  a.m[1][0] = 2 * (xy + wz) * s.x;
  a.m[1][1] = (1 - 2 * (xx + zz)) * s.y;
  a.m[1][2] = 2 * (yz - wx) * s.z;
  a.m[2][0] = 2 * (xz - wy) * s.x;
  a.m[2][1] = 2 * (yz + wx) * s.y;
  a.m[2][2] = (1 - 2 * (xx + yy)) * s.z;
  a.m[0][3] = t.x;
  a.m[1][3] = t.y;
  a.m[2][3] = t.z;
  return a;
}

Affine3 Affine3::operator*(const Affine3& o) const {
  Affine3 r;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 4; ++j) {
      float v = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
      // Only o's translation column has the implied 1 below it, so only it picks up this
      // translation.
      if (j == 3) v += m[i][3];
      r.m[i][j] = v;
    }
  }
  return r;
}

Affine3 Affine3::Inverse() const {
  const float a = m[0][0], b = m[0][1], c = m[0][2];
  const float d = m[1][0], e = m[1][1], f = m[1][2];
  const float g = m[2][0], h = m[2][1], k = m[2][2];
  const float c00 = e * k - f * h, c01 = c * h - b * k, c02 = b * f - c * e;
  const float det = a * c00 + d * c01 + g * c02;
  // A flattened transform, such as one with a zero scale, has no inverse.
  if (std::fabs(det) < 1e-20f) return Identity();
  const float inv = 1.0f / det;
  Affine3 r;
  r.m[0][0] = c00 * inv;
  r.m[0][1] = c01 * inv;
  r.m[0][2] = c02 * inv;
  r.m[1][0] = (f * g - d * k) * inv;
  r.m[1][1] = (a * k - c * g) * inv;
  r.m[1][2] = (c * d - a * f) * inv;
  r.m[2][0] = (d * h - e * g) * inv;
  r.m[2][1] = (b * g - a * h) * inv;
  r.m[2][2] = (a * e - b * d) * inv;
  const Vec3 t{m[0][3], m[1][3], m[2][3]};
  // Needs the inverted 3x3 part first: scale 2 with translation 4 inverts to scale 0.5 and
  // translation -2.
  for (int i = 0; i < 3; ++i) r.m[i][3] = -(r.m[i][0] * t.x + r.m[i][1] * t.y + r.m[i][2] * t.z);
  return r;
}

Affine3 LocalMatrix(const SceneNode& node) {
  return Affine3::TRS(node.LocalPosition(), node.LocalRotation(), node.LocalScale());
}

Affine3 WorldMatrix(const SceneNode& node) {
  const Affine3 local = LocalMatrix(node);
  // The parent goes on the left so that the node's own transform applies first; the recursion ends
  // at the root.
  return node.Parent() ? WorldMatrix(*node.Parent()) * local : local;
}

}  // namespace engine
