/*
 * Checks evaluation and editing of keyed curves. Keys are written as time, value, arriving slope
 * and leaving slope, and each segment is a cubic Hermite between two neighbouring keys. The
 * evaluation tests compare with values worked out by hand or with closed formulas, including ends,
 * steps and infinite slopes. The last test follows the key order through a chain of edits, each
 * relying on the list the previous one left.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/curve/Curve.h"

namespace engine {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// Segments of length 2 and 3, each with different leaving and arriving slopes.
Curve ThreeKeys() { return Curve{{0, 1, 0, 2}, {2, 5, -1, 0.5f}, {5, 2, 3, 0}}; }

TEST(Curve, EvaluatesHermiteSegmentsScaledByTheirLength) {
  struct Case {
    float t, expected;  // worked out by hand from the Hermite basis
  };
  // For t = 0.5 the segment has length 2, so s = 0.25 and the basis weights are 0.84375, 0.140625,
  // 0.15625 and -0.046875. Slopes are multiplied by the length: 0.84375 * 1 + 0.140625 * 2 * 2 +
  // 0.15625 * 5 + 0.046875 * 2 * 1 = 2.28125, which is 73/32.
  const Case cases[] = {
      {0.5f, 73.0f / 32}, {1.0f, 15.0f / 4}, {1.5f, 155.0f / 32},
      {2.0f, 5.0f},       {2.75f, 553.0f / 128}, {3.5f, 41.0f / 16},
      {4.5f, 175.0f / 144}, {5.0f, 2.0f},
  };
  const Curve curve = ThreeKeys();
  for (const Case& c : cases) EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 2e-6f) << c.t;
}

TEST(Curve, SlopeAtEachKeyIsItsTangent) {
  const Curve curve = ThreeKeys();
  // One-sided differences are needed because the slope may jump at a key: at time 2 it is -1 from
  // the left and 0.5 to the right. The tolerances cover the curve's bend over this small step.
  const float h = 1e-3f;
  EXPECT_NEAR((curve.Evaluate(0 + h) - curve.Evaluate(0)) / h, 2.0f, 0.01f);
  EXPECT_NEAR((curve.Evaluate(2) - curve.Evaluate(2 - h)) / h, -1.0f, 0.01f);
  EXPECT_NEAR((curve.Evaluate(2 + h) - curve.Evaluate(2)) / h, 0.5f, 0.01f);
  EXPECT_NEAR((curve.Evaluate(5) - curve.Evaluate(5 - h)) / h, 3.0f, 0.02f);
}

TEST(Curve, FlatTangentsOnAUnitSegmentGiveSmoothStep) {
  const Curve byKeys{{0, 0, 0, 0}, {1, 1, 0, 0}};
  const Curve eased = Curve::EaseInOut(0, 0, 1, 1);
  for (float s : {0.0f, 0.1f, 0.25f, 0.5f, 0.6f, 0.9f, 1.0f}) {
    // With both slopes zero and values 0 and 1, only the weight of the right key is left, 3s² -
    // 2s³; at s = 0.25 that is 0.15625.
    const float expected = 3 * s * s - 2 * s * s * s;
    EXPECT_NEAR(byKeys.Evaluate(s), expected, 1e-6f) << s;
    EXPECT_NEAR(eased.Evaluate(s), expected, 1e-6f) << s;
  }
}

TEST(Curve, HoldsEndValuesOutsideItsKeys) {
  const Curve curve = ThreeKeys();
  EXPECT_EQ(curve.Evaluate(-100.0f), 1.0f);
  EXPECT_EQ(curve.Evaluate(-kInf), 1.0f);
  EXPECT_EQ(curve.Evaluate(5.001f), 2.0f);
  EXPECT_EQ(curve.Evaluate(kInf), 2.0f);
  EXPECT_EQ(Curve().Evaluate(0.5f), 0.0f);
  const Curve single{{3, 7, 1, 1}};
  for (float t : {-1.0f, 3.0f, 10.0f}) EXPECT_EQ(single.Evaluate(t), 7.0f);
}

TEST(Curve, AnInfiniteTangentHoldsTheLeftValueUntilTheNextKey) {
  struct Case {
    float outTangent, inTangent;
  };
  // One infinite slope of either sign, at either end, is enough. It needs its own case, since
  // infinity times a zero basis weight would give NaN at the keys.
  for (const Case c : {Case{kInf, 0}, Case{-kInf, 0}, Case{0, kInf}, Case{1, -kInf}}) {
    const Curve curve{{0, 2, 0, c.outTangent}, {4, 6, c.inTangent, 0}};
    for (float t : {0.0f, 1.0f, 3.999f}) EXPECT_EQ(curve.Evaluate(t), 2.0f) << t;
    EXPECT_EQ(curve.Evaluate(4.0f), 6.0f);
  }
}

TEST(Curve, TwoKeysAtOneTimeMakeAStep) {
  const Curve curve{{0, 0}, {1, 0}, {1, 5}, {2, 5}};
  EXPECT_EQ(curve.Evaluate(0.999f), 0.0f);
  // At the shared time the later key wins, so the jump to 5 is already complete at exactly 1.0.
  EXPECT_EQ(curve.Evaluate(1.0f), 5.0f);
  EXPECT_EQ(curve.Evaluate(1.5f), 5.0f);
}

TEST(Curve, LinearAndConstantHelpers) {
  const Curve line = Curve::Linear(1, 2, 5, 10);
  // The slope is (10 - 2) / (5 - 1) = 2; outside the keys the line goes flat and does not extend.
  for (float t : {1.0f, 2.0f, 3.5f, 5.0f}) EXPECT_FLOAT_EQ(line.Evaluate(t), 2 + 2 * (t - 1)) << t;
  EXPECT_EQ(line.Evaluate(0.0f), 2.0f);
  EXPECT_EQ(line.Evaluate(6.0f), 10.0f);

  const Curve flat = Curve::Constant(0, 3, 4.5f);
  for (float t : {-1.0f, 0.0f, 1.7f, 3.0f, 9.0f}) EXPECT_EQ(flat.Evaluate(t), 4.5f);
}

TEST(Curve, KeepsKeysSortedThroughEdits) {
  Curve curve{{2, 20}, {0, 0}, {1, 10}};
  ASSERT_EQ(curve.Length(), 3);
  EXPECT_EQ(curve.Keys()[0].time, 0.0f);
  EXPECT_EQ(curve.Keys()[2].time, 2.0f);

  // Returns the index after sorting: times are now 0, 1, 1.5, 2. Adding -1 next shifts them all up
  // by one.
  EXPECT_EQ(curve.AddKey({1.5f, 15}), 2);
  EXPECT_EQ(curve.AddKey({-1, -10}), 0);
  EXPECT_EQ(curve.Length(), 5);

  // Moving the first key past the others re-sorts and reports where it went.
  EXPECT_EQ(curve.MoveKey(0, {3, 30}), 4);
  EXPECT_EQ(curve.Keys()[4], (CurveKey{3, 30}));
  EXPECT_EQ(curve.Keys()[0].time, 0.0f);
  // Five keys make 0 to 4 the valid indices; others give -1 and change nothing.
  EXPECT_EQ(curve.MoveKey(5, {0, 0}), -1);
  EXPECT_EQ(curve.MoveKey(-1, {0, 0}), -1);
  EXPECT_EQ(curve.Length(), 5);

  // Drops time 0 and leaves 1, 1.5, 2, 3. Removing the absent index 9 is ignored.
  curve.RemoveKey(0);
  curve.RemoveKey(9);
  EXPECT_EQ(curve.Length(), 4);
  EXPECT_EQ(curve.Keys()[0].time, 1.0f);

  curve.SetKeys({{5, 1}, {4, 2}});
  EXPECT_EQ(curve.Keys()[0].time, 4.0f);
}

}  // namespace
}  // namespace engine
