/*
 * Checks the 4 x 4 matrix against the quaternion and vector maths it has to agree with, and pins
 * down its inverse and its storage order. Expected values are built without the matrix where
 * possible, so a mistake in composition order shows up.
 */
#include "engine/camera/Mat4.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(Mat4, TRSTransformsAsTheNodeWould) {
  const Quat q = Quat::Euler(10, 70, -20);
  const Mat4 m = Mat4::TRS({1, 2, 3}, q, {2, 3, 4});
  const Vec3 p{0.5f, -1, 2};
  // Scale applies first, then rotation, then translation. MultiplyVector leaves the translation
  // out, as suits directions and offsets.
  ExpectNear(m.MultiplyPoint(p), Vec3{1, 2, 3} + q * Vec3::Scale({2, 3, 4}, p));
  ExpectNear(m.MultiplyVector(p), q * Vec3::Scale({2, 3, 4}, p));
}

TEST(Mat4, InverseUndoesTheTransform) {
  const Mat4 m = Mat4::TRS({4, -2, 7}, Quat::Euler(33, -50, 12), {1, 2, 0.5f});
  const Mat4 inv = m.Inverse();
  const Mat4 id = inv * m;
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(id(r, c), r == c ? 1.0f : 0.0f, 1e-5f);
  }
  ExpectNear(inv.MultiplyPoint(m.MultiplyPoint({1, 2, 3})), {1, 2, 3});
}

TEST(Mat4, ASingularMatrixInvertsToTheIdentity) {
  // Flattening y makes the determinant zero, so no inverse exists; callers get the identity and
  // not infinities or NaNs.
  const Mat4 flat = Mat4::Scale({1, 0, 1});
  EXPECT_EQ(flat.Inverse().m, Mat4::Identity().m);
}

TEST(Mat4, StorageIsColumnMajor) {
  const Mat4 t = Mat4::Translation({5, 6, 7});
  // Column 3 holds the translation, at indices 12 to 14. Transposing moves it to row 3, so x is
  // then read at (3, 0).
  EXPECT_EQ(t.m[12], 5.0f);
  EXPECT_EQ(t.m[13], 6.0f);
  EXPECT_EQ(t.m[14], 7.0f);
  EXPECT_EQ(t.Transposed()(3, 0), 5.0f);
}

}  // namespace
}  // namespace engine
