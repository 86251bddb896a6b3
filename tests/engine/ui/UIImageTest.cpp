/*
 * Sets fillAmount on a new UIImage for each case and checks that DisplayedFill() clamps it to
 * 0..1: 1.2 and infinity show 1, while -0.5 and NaN show 0.
 */
#include "engine/ui/UIImage.h"

#include <gtest/gtest.h>

#include <limits>

namespace engine {
namespace {

TEST(UIImage, DisplayedFillIsTheFillAmountWithinZeroToOne) {
  const struct {
    float set, shown;
  } cases[] = {{0.5f, 0.5f}, {0.15f * 3.333f, 0.15f * 3.333f}, {1.2f, 1.0f}, {-0.5f, 0.0f}, {0.0f, 0.0f},
               {std::numeric_limits<float>::quiet_NaN(), 0.0f}, {std::numeric_limits<float>::infinity(), 1.0f}};
  for (const auto& c : cases) {
    UIImage image;
    image.fillAmount = c.set;
    EXPECT_FLOAT_EQ(image.DisplayedFill(), c.shown) << c.set;
  }
}

}  // namespace
}  // namespace engine
