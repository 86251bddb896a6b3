#include "core/MathFunction.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <numeric>

#include "core/DecimalNumber.h"

namespace com::orvane::core {
namespace {

struct MagnitudeSuffix {
  double threshold;
  int powerOfTen;
  const char* suffix;
};

// Tested from the top; there is no row above "Qt", so larger amounts keep "Qt".
constexpr MagnitudeSuffix kSuffixes[] = {
    {1e18, 18, "Qt"}, {1e15, 15, "Qd"}, {1e12, 12, "T"},
    {1e9, 9, "B"},    {1e6, 6, "M"},    {1e3, 3, "K"},
};

std::string NonFiniteText(double amount) {
  if (std::isnan(amount)) return "NaN";
  return amount > 0 ? "Infinity" : "-Infinity";
}

std::string FormatWithSuffix(double amount, int decimals, bool leadingZero) {
  // +Infinity reaches the top row like any large amount and keeps its suffix; NaN and -Infinity
  // reach none.
  if (amount == std::numeric_limits<double>::infinity()) return NonFiniteText(amount) + kSuffixes[0].suffix;
  if (!std::isfinite(amount)) return NonFiniteText(amount);
  const DecimalNumber value = DecimalNumber::FromDouble(amount);
  for (const MagnitudeSuffix& row : kSuffixes) {
    if (amount >= row.threshold) {
      return value.DividedByPowerOfTen(row.powerOfTen).ToFixed(decimals, leadingZero) + row.suffix;
    }
  }
  if (amount == 0.0) return "0";
  return value.ToFixed(decimals, leadingZero);
}

}  // namespace

std::string MathFunction::GetCurrencyInFormat(double t_AmountOfCurrency) {
  // "#.00": no leading zero for an integer part of 0.
  return FormatWithSuffix(t_AmountOfCurrency, 2, false);
}

std::string MathFunction::GetCurrencyInFormatInNonDecimal(double t_AmountOfCurrency) {
  // Fixed-point with zero decimals always writes an integer digit.
  return FormatWithSuffix(t_AmountOfCurrency, 0, true);
}

std::vector<PriorityBound> MathFunction::GetPriorityBound(std::span<const float> priorityList) {
  const std::size_t n = priorityList.size();
  std::vector<PriorityBound> bounds(n);
  if (n == 0) return bounds;

  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  const auto noPick = [&] {
    std::fill(bounds.begin(), bounds.end(), PriorityBound{kNaN, kNaN});
    return bounds;
  };
  // NaN has no place in the order of weights.
  if (std::any_of(priorityList.begin(), priorityList.end(), [](float w) { return std::isnan(w); })) {
    return noPick();
  }

  // Ascending by weight; among equal weights the earlier entry gets the lower position and so the
  // higher band.
  std::vector<std::size_t> order(n);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return priorityList[a] < priorityList[b]; });

  // Sums are taken from the largest weight down, so each band's upper bound is bit for bit the next
  // band's lower bound and the top band ends at exactly 1.
  float above = 0.0f;
  for (std::size_t k = n; k-- > 0;) {
    bounds[order[k]].lowerPriority = above;
    above += priorityList[order[k]];
    bounds[order[k]].higherPriority = above;
  }
  const float total = above;
  if (total == 0.0f) return noPick();
  for (PriorityBound& b : bounds) {
    b.lowerPriority /= total;
    b.higherPriority /= total;
  }
  return bounds;
}

engine::Vec3 MathFunction::GetUnitVector(engine::Vec3 startingPosition, engine::Vec3 targetPosition) {
  const engine::Vec3 d = targetPosition - startingPosition;
  const float m = std::fabs(d.x) + std::fabs(d.y) + std::fabs(d.z);
  if (m == 0.0f) return engine::Vec3::Zero();
  return {d.x / m, d.y / m, d.z / m};
}

float MathFunction::GetRotationInDegree(engine::Vec2 t_DirectionVector) {
  const double x = t_DirectionVector.x;
  const double y = t_DirectionVector.y;
  // atan2 would give 180 for (-0, 0).
  if (x == 0.0 && y == 0.0) return 0.0f;
  // Unsigned angle to +x in 0..180; atan2 stays accurate near 0 and 180 where acos does not.
  const double alpha = std::atan2(std::fabs(y), x) * (180.0 / 3.14159265358979323846);
  const float degrees = static_cast<float>(y >= 0.0 ? alpha : 360.0 - alpha);
  // Just below +x, 360 - alpha rounds to 360, which is the same direction as 0.
  return degrees >= 360.0f ? 0.0f : degrees;
}

float MathFunction::GetRotationInRadian(engine::Vec2 t_DirectionVector) {
  return GetRotationInDegree(t_DirectionVector) * 3.1415927f / 180.0f;
}

}  // namespace com::orvane::core
