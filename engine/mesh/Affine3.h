#pragma once
// An affine transform as a 3x4 matrix (rotation and scale in the left 3x3, translation in the last
// column). Skinning composes and blends these; nodes only keep position, rotation and scale.

#include "engine/math/Quat.h"
#include "engine/math/Vec3.h"

namespace engine {

class SceneNode;

struct Affine3 {
  float m[3][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}};

  static Affine3 Identity() { return {}; }
  static Affine3 Zero() {
    Affine3 a;
    for (auto& row : a.m)
      for (float& v : row) v = 0.0f;
    return a;
  }
  // Scale first, then rotation, then translation (a node's local transform).
  static Affine3 TRS(Vec3 t, Quat r, Vec3 s);

  Affine3 operator*(const Affine3& o) const;
  Vec3 MultiplyPoint(Vec3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
  }
  Vec3 MultiplyVector(Vec3 v) const {
    return {m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
            m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
  }
  // this += o * w (blending bone matrices by vertex weight).
  void AddScaled(const Affine3& o, float w) {
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c) m[r][c] += o.m[r][c] * w;
  }
  // The general inverse; a singular matrix (a zero scale) gives the identity.
  Affine3 Inverse() const;
};

// The node's transform relative to its parent, and relative to the world.
Affine3 LocalMatrix(const SceneNode& node);
Affine3 WorldMatrix(const SceneNode& node);

}  // namespace engine
