/*
 * Blends the two ratios as powers of two, so halfway between a width ratio of 2 and a height ratio
 * of 0.5 lies 1, not 1.25.
 */
#include "engine/ui/ReferenceScale.h"

#include <cmath>

#include "engine/input/Input.h"
#include "engine/math/MathUtil.h"

namespace engine {

float ReferenceScale(const Engine& engine, Vec2 referenceResolution, float matchHeight) {
  // Written as negated tests so that a NaN side also ends here, before the divisions.
  if (!(referenceResolution.x > 0.0f) || !(referenceResolution.y > 0.0f)) return 1.0f;
  const Vec2Int screen = Input::ScreenSizeOf(engine);
  const float byWidth = std::log2(static_cast<float>(screen.x) / referenceResolution.x);
  const float byHeight = std::log2(static_cast<float>(screen.y) / referenceResolution.y);
  return std::exp2(math::LerpUnclamped(byWidth, byHeight, math::Clamp01(matchHeight)));
}

}  // namespace engine
