#pragma once
// Colour gradient: colour keys (rgb) and alpha keys, each blended linearly between its own keys
// and held before the first and after the last.

#include <vector>

#include "engine/math/Color.h"

namespace engine {

struct GradientColorKey {
  Color color;  // its alpha is not used; alpha comes from the alpha keys
  float time = 0.0f;

  bool operator==(const GradientColorKey&) const = default;
};

struct GradientAlphaKey {
  float alpha = 1.0f;
  float time = 0.0f;

  bool operator==(const GradientAlphaKey&) const = default;
};

class Gradient {
 public:
  // No keys: opaque white everywhere.
  Gradient() = default;
  Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

  // Keys are sorted by time; keys of equal time keep their given order.
  void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
  const std::vector<GradientColorKey>& ColorKeys() const { return colorKeys_; }
  const std::vector<GradientAlphaKey>& AlphaKeys() const { return alphaKeys_; }

  // Without colour keys the rgb is white; without alpha keys the alpha is 1. Allocation free.
  Color Evaluate(float t) const;

 private:
  std::vector<GradientColorKey> colorKeys_;
  std::vector<GradientAlphaKey> alphaKeys_;
};

}  // namespace engine
