#include <gtest/gtest.h>

#include "engine/curve/Gradient.h"

namespace engine {
namespace {

void ExpectColor(Color actual, Color expected) {
  EXPECT_FLOAT_EQ(actual.r, expected.r);
  EXPECT_FLOAT_EQ(actual.g, expected.g);
  EXPECT_FLOAT_EQ(actual.b, expected.b);
  EXPECT_FLOAT_EQ(actual.a, expected.a);
}

TEST(Gradient, BlendsColourAndAlphaKeysEachOnTheirOwnTimes) {
  // Keys given out of order; the colour keys' own alpha plays no part.
  const Gradient g({{Color(0, 0, 1, 0.0f), 1.0f}, {Color(1, 0, 0, 0.3f), 0.0f}, {Color(0, 1, 0), 0.5f}},
                   {{1.0f, 0.2f}, {0.0f, 0.6f}});
  struct Case {
    float t;
    Color expected;
  };
  const Case cases[] = {
      {-1.0f, {1, 0, 0, 1}},        // before every key: first colour, first alpha
      {0.0f, {1, 0, 0, 1}},
      {0.25f, {0.5f, 0.5f, 0, 0.875f}},
      {0.5f, {0, 1, 0, 0.25f}},
      {0.8f, {0, 0.4f, 0.6f, 0}},
      {1.0f, {0, 0, 1, 0}},
      {2.0f, {0, 0, 1, 0}},         // after every key: last colour, last alpha
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.t);
    ExpectColor(g.Evaluate(c.t), c.expected);
  }
  EXPECT_EQ(g.ColorKeys()[0].time, 0.0f);
  EXPECT_EQ(g.AlphaKeys()[1].time, 0.6f);
}

TEST(Gradient, MissingKeysMeanOpaqueWhite) {
  ExpectColor(Gradient().Evaluate(0.3f), Color::White());
  ExpectColor(Gradient({{Color(0.2f, 0.4f, 0.6f), 0.5f}}, {}).Evaluate(0.9f), Color(0.2f, 0.4f, 0.6f, 1));
  ExpectColor(Gradient({}, {{0.5f, 0.0f}}).Evaluate(0.9f), Color(1, 1, 1, 0.5f));
}

}  // namespace
}  // namespace engine
