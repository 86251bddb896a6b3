/*
 * Pins down the conventions of the rotation and angle maths: which way positive angles turn, the
 * order in which Euler angles combine, and the ranges they read back in. Interpolation of
 * quaternions, vectors and plain numbers is checked at points whose answers can be worked out by
 * hand. Comparisons use small tolerances because the results come from float trigonometry.
 */
#include <gtest/gtest.h>

#include "engine/math/Quat.h"

namespace engine {
namespace {

void ExpectVecNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(Quat, PositiveYawTurnsRightAndPositivePitchLooksDown) {
  ExpectVecNear(Quat::Euler(0, 90, 0) * Vec3::Forward(), Vec3::Right());
  ExpectVecNear(Quat::Euler(90, 0, 0) * Vec3::Forward(), Vec3::Down());
  ExpectVecNear(Quat::Euler(0, 0, 90) * Vec3::Right(), Vec3::Up());
}

TEST(Quat, EulerComposesYawThenPitchThenRoll) {
  const Quat q = Quat::Euler(30, 40, 50);
  const Quat expected = Quat::Euler(0, 40, 0) * Quat::Euler(30, 0, 0) * Quat::Euler(0, 0, 50);
  // The angle between the two is compared, not their components, because q and -q are the same
  // rotation.
  EXPECT_NEAR(Quat::Angle(q, expected), 0.0f, 1e-3f);
}

TEST(Quat, PureYawHasPositiveWAndSinHalfAngleInY) {
  for (float yaw : {-170.0f, -36.0f, 0.0f, 58.0f, 122.0f, 180.0f}) {
    const Quat q = Quat::Euler(0, yaw, 0);
    // W is the cosine of half the yaw, which is about zero at 180 degrees; the slightly negative
    // bound leaves room for rounding there.
    EXPECT_GE(q.w, -1e-6f) << yaw;
    EXPECT_NEAR(q.y, std::sin(yaw * math::kDegToRad / 2), 1e-6f) << yaw;
  }
}

TEST(Quat, EulerAnglesReadBackInZeroTo360) {
  struct Case { Vec3 in, out; };
  const Case cases[] = {
      {{10, 20, 30}, {10, 20, 30}},
      {{-10, -20, -30}, {350, 340, 330}},
      {{0, 270, 0}, {0, 270, 0}},
      {{-5, 0, 0}, {355, 0, 0}},
  };
  for (const Case& c : cases) ExpectVecNear(Quat::Euler(c.in).EulerAngles(), c.out, 1e-2f);
}

TEST(Quat, LookRotationPointsForwardAlongTheGivenDirection) {
  const Vec3 dir = Vec3{1, 0.5f, 2}.Normalized();
  const Quat q = Quat::LookRotation(dir, Vec3::Up());
  ExpectVecNear(q * Vec3::Forward(), dir);
  // A right axis at a right angle to up means the rotation adds no roll.
  EXPECT_NEAR(Vec3::Dot(q * Vec3::Right(), Vec3::Up()), 0.0f, 1e-5f);
}

TEST(Quat, SlerpAndLerpMeetHalfway) {
  const Quat a = Quat::Euler(0, 0, 0);
  const Quat b = Quat::Euler(0, 90, 0);
  EXPECT_NEAR(Quat::Angle(Quat::Slerp(a, b, 0.5f), Quat::Euler(0, 45, 0)), 0.0f, 1e-2f);
  // Lerp matches Slerp here because halfway is symmetric; at other fractions the two generally
  // differ.
  EXPECT_NEAR(Quat::Angle(Quat::Lerp(a, b, 0.5f), Quat::Euler(0, 45, 0)), 0.0f, 1e-2f);
}

TEST(Vec3, SlerpTurnsAlongTheArcAndBlendsLength) {
  const Vec3 v = Vec3::Slerp(Vec3::Forward(), Vec3::Right() * 3.0f, 0.5f);
  // The lengths 1 and 3 blend to 2, while the direction turns half of 90 degrees.
  EXPECT_NEAR(v.Magnitude(), 2.0f, 1e-4f);
  EXPECT_NEAR(Vec3::Angle(v, Vec3::Forward()), 45.0f, 1e-2f);
}

TEST(MathUtil, PingPongMoveTowardsAndDeltaAngle) {
  // The value 3 runs 1 past the end at 2 and is reflected back to 1.
  EXPECT_FLOAT_EQ(math::PingPong(3.0f, 2.0f), 1.0f);
  EXPECT_FLOAT_EQ(math::PingPong(1.5f, 2.0f), 1.5f);
  EXPECT_FLOAT_EQ(math::MoveTowards(0.0f, 1.0f, 0.3f), 0.3f);
  EXPECT_FLOAT_EQ(math::MoveTowards(0.9f, 1.0f, 0.3f), 1.0f);
  EXPECT_FLOAT_EQ(math::DeltaAngle(350.0f, 10.0f), 20.0f);
  EXPECT_FLOAT_EQ(math::WrapAngle180(270.0f), -90.0f);
}

}  // namespace
}  // namespace engine
