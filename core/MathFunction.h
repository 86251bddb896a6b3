#pragma once
// Class-wide helpers: short currency texts with magnitude suffixes, weighted bands for a random
// pick, and direction helpers.

#include <span>
#include <string>
#include <vector>

#include "core/PriorityBound.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace com::orvane::core {

class MathFunction {
 public:
  MathFunction() = delete;

  // Amounts of 1000 and more are divided by the largest power of a thousand they reach (up to
  // 10^18, "K" "M" "B" "T" "Qd" "Qt") and written with two decimals and the suffix: 1500 -> "1.50K",
  // 999999 -> "1000.00K" (the suffix is chosen before rounding). Smaller amounts, negative ones
  // included, have no suffix; 0 is "0" and an integer part of 0 is left out (0.5 -> ".50").
  // The amount is taken as its 15-significant-digit decimal value and rounded half away from zero.
  // Non-finite amounts give "NaN", "Infinity" or "-Infinity".
  static std::string GetCurrencyInFormat(double t_AmountOfCurrency);

  // The same suffixes, no decimals: 2500 -> "3K", 1499 -> "1K", 0.4 -> "0", 7.5 -> "8".
  static std::string GetCurrencyInFormatInNonDecimal(double t_AmountOfCurrency);

  // One band per weight, in input order, tiling 0..1: the largest weight gets the band that starts
  // at 0, the next largest the band above it; of equal weights the earlier gets the higher band.
  // When the weights sum to 0 or one is NaN every band is NaN..NaN, which holds no number.
  static std::vector<PriorityBound> GetPriorityBound(std::span<const float> priorityList);

  // Direction from start to target scaled by the sum of its absolute components (not its length);
  // zero when the points are equal.
  static engine::Vec3 GetUnitVector(engine::Vec3 startingPosition, engine::Vec3 targetPosition);

  // Counter-clockwise from +x, in [0, 360); 0 for the zero vector.
  static float GetRotationInDegree(engine::Vec2 t_DirectionVector);
  // GetRotationInDegree x 3.1415927 / 180, in single precision.
  static float GetRotationInRadian(engine::Vec2 t_DirectionVector);
};

}  // namespace com::orvane::core
