/*
 * Builds, combines, applies and inverts 4x4 transforms. A default Mat4 is all zeros, so each
 * builder either starts from Identity or writes every nonzero entry itself. Most code goes through
 * the (row, col) accessor and does not depend on the storage order; Inverse works on the flat
 * array.
 */
#include "engine/camera/Mat4.h"

#include <cmath>

namespace engine {

Mat4 Mat4::Identity() {
  Mat4 r;
  r(0, 0) = r(1, 1) = r(2, 2) = r(3, 3) = 1.0f;
  return r;
}

Mat4 Mat4::Translation(Vec3 t) {
  Mat4 r = Identity();
  r(0, 3) = t.x;
  r(1, 3) = t.y;
  r(2, 3) = t.z;
  return r;
}

Mat4 Mat4::Rotation(const Quat& q) {
  // The columns are the images of the three axes, so the matrix turns any vector as q does.
  const Vec3 x = q * Vec3::Right();
  const Vec3 y = q * Vec3::Up();
  const Vec3 z = q * Vec3::Forward();
  Mat4 r = Identity();
  r(0, 0) = x.x; r(1, 0) = x.y; r(2, 0) = x.z;
  r(0, 1) = y.x; r(1, 1) = y.y; r(2, 1) = y.z;
  r(0, 2) = z.x; r(1, 2) = z.y; r(2, 2) = z.z;
  return r;
}

Mat4 Mat4::Scale(Vec3 s) {
  Mat4 r;
  r(0, 0) = s.x;
  r(1, 1) = s.y;
  r(2, 2) = s.z;
  // Without this 1, w would become 0 and a translation applied afterwards would have no effect.
  r(3, 3) = 1.0f;
  return r;
}

// Scale applies first and translation last, so the offset is not scaled: with t.x = 10, a scale of
// 2 and no rotation, x = 1 goes to 12, not 22.
Mat4 Mat4::TRS(Vec3 t, const Quat& q, Vec3 s) { return Translation(t) * Rotation(q) * Scale(s); }

Mat4 Mat4::operator*(const Mat4& o) const {
  // Sums go into a separate matrix, so multiplying a matrix by itself reads unchanged operands.
  Mat4 r;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      float sum = 0.0f;
      for (int k = 0; k < 4; ++k) sum += (*this)(row, k) * o(k, col);
      r(row, col) = sum;
    }
  }
  return r;
}

// Complete for matrices whose last row is 0, 0, 0, 1; for a perspective matrix it gives the
// coordinates before the divide.
Vec3 Mat4::MultiplyPoint3x4(Vec3 p) const {
  return {(*this)(0, 0) * p.x + (*this)(0, 1) * p.y + (*this)(0, 2) * p.z + (*this)(0, 3),
          (*this)(1, 0) * p.x + (*this)(1, 1) * p.y + (*this)(1, 2) * p.z + (*this)(1, 3),
          (*this)(2, 0) * p.x + (*this)(2, 1) * p.y + (*this)(2, 2) * p.z + (*this)(2, 3)};
}

float Mat4::TransformW(Vec3 p) const {
  return (*this)(3, 0) * p.x + (*this)(3, 1) * p.y + (*this)(3, 2) * p.z + (*this)(3, 3);
}

Vec3 Mat4::MultiplyPoint(Vec3 p) const {
  const Vec3 r = MultiplyPoint3x4(p);
  const float w = TransformW(p);
  // With a perspective projection w is the depth, so a point in the camera's plane comes back
  // undivided instead of infinite.
  return w != 0.0f ? r / w : r;
}

// Leaves out the translation column, so directions turn and scale but do not shift with the
// origin.
Vec3 Mat4::MultiplyVector(Vec3 v) const {
  return {(*this)(0, 0) * v.x + (*this)(0, 1) * v.y + (*this)(0, 2) * v.z,
          (*this)(1, 0) * v.x + (*this)(1, 1) * v.y + (*this)(1, 2) * v.z,
          (*this)(2, 0) * v.x + (*this)(2, 1) * v.y + (*this)(2, 2) * v.z};
}

// For a pure rotation this equals the inverse, at far less cost.
Mat4 Mat4::Transposed() const {
  Mat4 r;
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) r(row, col) = (*this)(col, row);
  }
  return r;
}

Mat4 Mat4::Inverse() const {
  // Cofactor expansion in double precision: cameras and nodes need exact round trips.
  double a[16];
  // Copies the flat array without reordering. The formula holds for either storage order, because
  // the inverse of a transpose is the transpose of the inverse, as long as the result is written
  // back in the same order.
  for (int i = 0; i < 16; ++i) a[i] = m[static_cast<size_t>(i)];
  double inv[16];
  // inv first collects the adjugate, the transposed cofactors, not yet divided by the determinant.
  // An index or sign slip in one term spoils one entry only, so check changes by multiplying the
  // result with a matrix that has no zero entries.
  inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] +
           a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
  inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] -
           a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
  inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] +
           a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
  inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] -
            a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
  inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] -
           a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
  inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] +
           a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
  inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] -
           a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
  inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] +
            a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
  inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] +
           a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
  inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] -
           a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
  inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] +
            a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
  inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] -
            a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
  inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] -
           a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
  inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] +
           a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
  inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] -
            a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
  inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] +
            a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
  // Expands along the first stored column, a[0] to a[3], reusing the four cofactors already worked
  // out for it.
  const double det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
  // The limit is on the determinant, which shrinks with the cube of a uniform scale: 1e-9 gives
  // about 1e-27 and is still inverted, 1e-11 gives about 1e-33 and yields the identity. Callers
  // get no other sign of a singular matrix.
  if (std::fabs(det) < 1e-30) return Identity();
  Mat4 r;
  // Divides in double and narrows once at the end, so rounding to float happens a single time per
  // entry.
  for (int i = 0; i < 16; ++i) r.m[static_cast<size_t>(i)] = static_cast<float>(inv[i] / det);
  return r;
}

}  // namespace engine
