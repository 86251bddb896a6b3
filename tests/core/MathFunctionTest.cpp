/*
 * Checks the MathFunction helpers for currency text, weight bands, unit vectors and angles against
 * worked inputs and results. Most tests walk a local case table and add the input or entry number
 * to the failure message, so a failing row can be found. The helpers are called statically,
 * without a fixture or shared state, so the tests may run in any order. Exact comparison is used
 * where the last bit matters, tolerant comparison elsewhere.
 */
#include "core/MathFunction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace com::orvane::core {
namespace {

// One row of either currency test: the amount handed in and the exact text it must give.
struct TextCase {
  double amount;
  const char* text;
};

TEST(MathFunction, CurrencyInFormatWritesTwoDecimalsAndSuffix) {
  // Zero itself gives a bare "0", while 0.0049 is only rounded to zero and gives ".00". Below one
  // the leading zero is dropped. 1500 is divided by 1000 and becomes "1.50K". Qt is the last
  // suffix, so 1e21 / 1e18 stays "1000.00Qt".
  const TextCase cases[] = {
      {0, "0"},
      {-0.0, "0"},
      {5, "5.00"},
      {0.5, ".50"},
      {999.5, "999.50"},
      {1500, "1.50K"},
      {2500000, "2.50M"},
      {1000, "1.00K"},
      {1e9, "1.00B"},
      {1e12, "1.00T"},
      {1e15, "1.00Qd"},
      {1e18, "1.00Qt"},
      {1e21, "1000.00Qt"},
      {1234567.891, "1.23M"},
      // The suffix is chosen on the amount, the rounding comes after.
      {999999, "1000.00K"},
      {999.999, "1000.00"},
      {999.995, "1000.00"},
      {0.995, "1.00"},
      // Halves round away from zero on the decimal value, whatever the binary form: 1.005 and
      // 1005 / 1000 are both a hair below the half in binary.
      {1.005, "1.01"},
      {1005, "1.01K"},
      {2.675, "2.68"},
      {0.125, ".13"},
      {0.1 + 0.2, ".30"},
      {1004.9999999999999, "1.01K"},
      {0.0049, ".00"},
      // Negative amounts never take a suffix; a value that rounds to zero has no sign.
      {-2000, "-2000.00"},
      {-1e6, "-1000000.00"},
      {-0.5, "-.50"},
      {-0.004, ".00"},
      {-1.005, "-1.01"},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(MathFunction::GetCurrencyInFormat(c.amount), c.text) << c.amount;
  }
}

TEST(MathFunction, CurrencyInFormatInNonDecimalRoundsToWholeUnits) {
  // Halves must go away from zero and not to the even neighbour: 2.5 gives 3 and 4500 gives "5K",
  // where rounding to even would give 2 and "4K". 999.5 becomes "1000" without a K, because the
  // suffix is settled before the rounding.
  const TextCase cases[] = {
      {0, "0"},
      {0.4, "0"},
      {0.5, "1"},
      {2.5, "3"},
      {7.5, "8"},
      {999, "999"},
      {999.5, "1000"},
      {1000, "1K"},
      {1499, "1K"},
      {1500, "2K"},
      {2500, "3K"},
      {4500, "5K"},
      {999999, "1000K"},
      {12300000, "12M"},
      {14500000, "15M"},
      {1e21, "1000Qt"},
      {-0.4, "0"},
      {-0.5, "-1"},
      {-2500, "-2500"},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(MathFunction::GetCurrencyInFormatInNonDecimal(c.amount), c.text) << c.amount;
  }
}

TEST(MathFunction, CurrencyTextsOfHugeAndNonFiniteAmounts) {
  // 1.5e300 / 1e18 is 1.5e282, which is 15 followed by 281 zeros. The digits have to come from the
  // short decimal form, as the exact binary value has other digits in place of the zeros.
  const std::string huge = MathFunction::GetCurrencyInFormat(1.5e300);
  EXPECT_EQ(huge, "15" + std::string(281, '0') + ".00Qt");
  EXPECT_EQ(MathFunction::GetCurrencyInFormat(std::numeric_limits<double>::quiet_NaN()), "NaN");
  // Infinity reaches the top suffix row as any huge amount does.
  EXPECT_EQ(MathFunction::GetCurrencyInFormat(std::numeric_limits<double>::infinity()), "InfinityQt");
  EXPECT_EQ(MathFunction::GetCurrencyInFormatInNonDecimal(std::numeric_limits<double>::infinity()), "InfinityQt");
  // Minus infinity follows the rule for negative amounts and takes no suffix.
  EXPECT_EQ(MathFunction::GetCurrencyInFormatInNonDecimal(-std::numeric_limits<double>::infinity()),
            "-Infinity");
}

// The bands stand in the order of the weights: bands[i] is the range of weights[i], wherever it
// lies between 0 and 1.
struct BandCase {
  std::vector<float> weights;
  std::vector<PriorityBound> bands;
};

TEST(MathFunction, PriorityBoundGivesLargestWeightTheBandFromZero) {
  // For {1, 3, 1} the total is 5 and the shares are 0.2, 0.6 and 0.2. The 3 takes 0 to 0.6; of the
  // two equal weights the later one comes first with 0.6 to 0.8, and the first entry gets 0.8 to
  // 1. A zero weight gets an empty band at 1.
  const BandCase cases[] = {
      {{}, {}},
      {{2}, {{0, 1}}},
      {{1, 1}, {{0.5f, 1}, {0, 0.5f}}},
      {{1, 3, 1}, {{0.8f, 1}, {0, 0.6f}, {0.6f, 0.8f}}},
      {{0, 2}, {{1, 1}, {0, 1}}},
      {{1, 2, 3, 4}, {{0.9f, 1}, {0.7f, 0.9f}, {0.4f, 0.7f}, {0, 0.4f}}},
  };
  for (const BandCase& c : cases) {
    const std::vector<PriorityBound> bands = MathFunction::GetPriorityBound(c.weights);
    // Has to stop the test on a mismatch, since the loop below indexes both lists by the size of
    // one.
    ASSERT_EQ(bands.size(), c.bands.size());
    for (std::size_t i = 0; i < bands.size(); ++i) {
      EXPECT_FLOAT_EQ(bands[i].lowerPriority, c.bands[i].lowerPriority) << "entry " << i;
      EXPECT_FLOAT_EQ(bands[i].higherPriority, c.bands[i].higherPriority) << "entry " << i;
    }
  }
}

TEST(MathFunction, PriorityBoundsTileZeroToOneWithoutGaps) {
  const std::vector<float> weights = {0.1f, 0.7f, 0.2f, 0.3f, 0.3f, 1e-3f, 13.7f};
  std::vector<PriorityBound> bands = MathFunction::GetPriorityBound(weights);
  // The result comes in weight order, so neighbours can only be compared after sorting by lower
  // bound.
  std::sort(bands.begin(), bands.end(),
            [](const PriorityBound& a, const PriorityBound& b) { return a.lowerPriority < b.lowerPriority; });
  EXPECT_EQ(bands.front().lowerPriority, 0.0f);
  EXPECT_EQ(bands.back().higherPriority, 1.0f);
  for (std::size_t i = 1; i < bands.size(); ++i) {
    // Exact equality on purpose: bounds that differ by one rounding step would leave a gap or an
    // overlap. The ends above must likewise be exactly 0 and 1, whatever rounding the sum of these
    // uneven weights brings.
    EXPECT_EQ(bands[i].lowerPriority, bands[i - 1].higherPriority) << i;
  }
}

TEST(MathFunction, PriorityBoundsHoldNoNumberWhenNoWeightCounts) {
  // A total of zero gives no shares, and a single NaN spoils the total, so the band of the valid
  // weight 1 is lost as well.
  const std::vector<float> cases[] = {
      {0, 0},
      {1, std::numeric_limits<float>::quiet_NaN()},
  };
  for (const std::vector<float>& weights : cases) {
    for (const PriorityBound& b : MathFunction::GetPriorityBound(weights)) {
      EXPECT_TRUE(std::isnan(b.lowerPriority));
      EXPECT_TRUE(std::isnan(b.higherPriority));
    }
  }
}

TEST(MathFunction, UnitVectorIsScaledBySumOfAbsoluteComponents) {
  struct Case {
    engine::Vec3 start, target, expected;
  };
  // From the origin to (3, 4, 0) the divisor is 3 + 4 = 7, not the length 5. The direction runs
  // from start to target, and equal points give the zero vector instead of a division by zero.
  const Case cases[] = {
      {{1, 2, 3}, {1, 2, 3}, {0, 0, 0}},
      {{0, 0, 0}, {-2, 0, 2}, {-0.5f, 0, 0.5f}},
      {{0, 0, 0}, {3, 4, 0}, {3.0f / 7, 4.0f / 7, 0}},
      {{1, 1, 1}, {0, 0, 0}, {-1.0f / 3, -1.0f / 3, -1.0f / 3}},
  };
  for (const Case& c : cases) {
    const engine::Vec3 v = MathFunction::GetUnitVector(c.start, c.target);
    EXPECT_FLOAT_EQ(v.x, c.expected.x);
    EXPECT_FLOAT_EQ(v.y, c.expected.y);
    EXPECT_FLOAT_EQ(v.z, c.expected.z);
  }
}

TEST(MathFunction, RotationIsCounterClockwiseFromPlusXBelow360) {
  struct Case {
    engine::Vec2 direction;
    float degrees;
  };
  // Length does not matter, as (-3, 3) shows. The negative zeros are there because atan2 heeds
  // their sign: atan2(0, -0.0) is 180 degrees, yet a zero vector must give 0.
  const Case cases[] = {
      {{1, 0}, 0},
      {{0, 1}, 90},
      {{-1, 0}, 180},
      {{0, -1}, 270},
      {{1, 1}, 45},
      {{-3, 3}, 135},
      {{1, -1}, 315},
      {{0, 0}, 0},
      {{-0.0f, 0}, 0},
      {{-1, -0.0f}, 180},
      // Just below +x the angle is a hair under 360, which is the direction 0.
      {{1, -1e-9f}, 0},
  };
  for (const Case& c : cases) {
    const float degrees = MathFunction::GetRotationInDegree(c.direction);
    EXPECT_NEAR(degrees, c.degrees, 1e-4f) << c.direction.x << ", " << c.direction.y;
    // The tolerance above would accept -0.00005 for 0, so the range from 0 up to but not including
    // 360 is checked separately.
    EXPECT_GE(degrees, 0.0f);
    EXPECT_LT(degrees, 360.0f);
  }
}

TEST(MathFunction, RotationInRadianConvertsInSinglePrecision) {
  // Compared bit for bit, so the conversion must multiply by the float pi first and then divide by
  // 180; another order or double precision can change the last bit.
  EXPECT_EQ(MathFunction::GetRotationInRadian({0, -1}), 270.0f * 3.1415927f / 180.0f);
  EXPECT_EQ(MathFunction::GetRotationInRadian({-1, 0}), 180.0f * 3.1415927f / 180.0f);
  EXPECT_EQ(MathFunction::GetRotationInRadian({1, 0}), 0.0f);
}

}  // namespace
}  // namespace com::orvane::core
