/*
 * Checks the random generator's raw output, its seeding, and the float and integer ranges drawn
 * from it. Every test seeds its own generator with a fixed number, so the statistical checks see
 * the same draws on each run and cannot fail by chance. Float ranges include both ends, while
 * integer ranges leave out the second bound, whichever way round the bounds are given.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <vector>

#include "engine/random/Random.h"

namespace engine {
namespace {

TEST(Random, MatchesTheReferenceGeneratorsOutput) {
  // First outputs of the reference generator seeded with 42 on stream 54.
  Random r(42);
  for (uint32_t expected : {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu}) {
    EXPECT_EQ(r.NextU32(), expected);
  }
}

TEST(Random, SameSeedSameSequenceAndSeedRestarts) {
  Random a(7);
  Random b(7);
  Random other(8);
  std::vector<uint32_t> first;
  int same = 0;
  for (int i = 0; i < 100; ++i) {
    const uint32_t x = a.NextU32();
    first.push_back(x);
    EXPECT_EQ(x, b.NextU32());
    same += x == other.NextU32() ? 1 : 0;
  }
  // Different seeds may still agree on a draw by coincidence, so up to two matches in a hundred
  // are let through.
  EXPECT_LT(same, 3);

  a.Seed(7);
  for (uint32_t x : first) EXPECT_EQ(a.NextU32(), x);
}

TEST(Random, FloatRangeReachesBothEndsAndStaysInside) {
  // With this seed both ends come out within the first 821,005 draws (each has odds 1 in 2^24 + 1).
  struct Case {
    float a, b;
  };
  // The last case gives the bounds in falling order, hence the min and max below.
  for (const Case c : {Case{0.0f, 1.0f}, Case{-2.5f, 7.25f}, Case{0.1f, 0.7f}, Case{7.25f, -2.5f}}) {
    SCOPED_TRACE(testing::Message() << c.a << " .. " << c.b);
    Random r(324);
    const float lo = std::min(c.a, c.b);
    const float hi = std::max(c.a, c.b);
    bool sawA = false;
    bool sawB = false;
    for (int i = 0; i < 1000000; ++i) {
      const float v = r.Range(c.a, c.b);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
      sawA = sawA || v == c.a;
      sawB = sawB || v == c.b;
    }
    EXPECT_TRUE(sawA);
    EXPECT_TRUE(sawB);
  }
}

TEST(Random, ValueIsUniformOnZeroToOne) {
  Random r(99);
  int buckets[10] = {};
  const int draws = 100000;
  for (int i = 0; i < draws; ++i) {
    const float v = r.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    // Value() may return exactly 1, which would index bucket 10, so the min folds it into the last
    // bucket.
    ++buckets[std::min(9, static_cast<int>(v * 10.0f))];
  }
  // Each bucket expects 10000 draws, give or take 1000. The standard deviation is about 95, so
  // only a real bias falls outside.
  for (int count : buckets) EXPECT_NEAR(count, draws / 10, draws / 100);
}

TEST(Random, EmptyRangesGiveTheirOnlyValue) {
  Random r(3);
  for (int i = 0; i < 10; ++i) {
    // A half-open interval with equal bounds holds nothing, yet the call must still return the
    // bound.
    EXPECT_EQ(r.Range(1, 1), 1);
    EXPECT_EQ(r.Range(-4, -4), -4);
    EXPECT_EQ(r.Range(2.5f, 2.5f), 2.5f);
  }
}

TEST(Random, IntRangeCoversItsHalfOpenIntervalEvenly) {
  struct Case {
    int a, b;
    int lo, hi;  // inclusive bounds of what may come out
  };
  const Case cases[] = {
      {0, 6, 0, 5},     // [a, b)
      {-3, 2, -3, 1},
      {5, 2, 3, 5},     // a > b: (b, a]
      {0, 1, 0, 0},
      {1, 0, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << ", " << c.b);
    Random r(11);
    std::map<int, int> counts;
    const int draws = 60000;
    for (int i = 0; i < draws; ++i) ++counts[r.Range(c.a, c.b)];
    EXPECT_EQ(counts.begin()->first, c.lo);
    EXPECT_EQ(counts.rbegin()->first, c.hi);
    // With both ends confirmed above, a count equal to the width proves that no value between them
    // is missing. For {5, 2} that is 3, 4 and 5.
    EXPECT_EQ(static_cast<int>(counts.size()), c.hi - c.lo + 1);
    const int expected = draws / (c.hi - c.lo + 1);
    for (const auto& [value, count] : counts) EXPECT_NEAR(count, expected, expected / 10) << value;
  }
}

TEST(Random, IntRangeSpanningAllIntsStaysInBounds) {
  Random r(5);
  bool sawNegative = false;
  bool sawPositive = false;
  for (int i = 0; i < 1000; ++i) {
    // The width here is 2^32 - 1, which overflows a signed int if computed as b - a.
    const int up = r.Range(INT_MIN, INT_MAX);
    EXPECT_LT(up, INT_MAX);
    const int down = r.Range(INT_MAX, INT_MIN);
    EXPECT_GT(down, INT_MIN);
    sawNegative = sawNegative || up < 0;
    sawPositive = sawPositive || up > 0;
  }
  EXPECT_TRUE(sawNegative);
  EXPECT_TRUE(sawPositive);
}

}  // namespace
}  // namespace engine
