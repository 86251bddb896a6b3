/*
 * Evaluates a color gradient whose color and alpha keys are separate lists with their own times.
 * SetKeys sorts both, as the search in Locate requires; Evaluate then locates t in each list and
 * mixes the two keys found.
 */
#include "engine/curve/Gradient.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

// The pair of keys around a time. At or beyond either end both indices name the end key and the
// weight is 0.
struct Blend {
  int from = 0;
  int to = 0;
  float weight = 0.0f;  // share of `to`
};

// Where t falls among keys sorted by time; keys is not empty.
template <class Key>
Blend Locate(const std::vector<Key>& keys, float t) {
  const int last = static_cast<int>(keys.size()) - 1;
  // Negated so that a NaN time takes the first key.
  if (!(t > keys.front().time)) return {0, 0, 0.0f};
  if (t >= keys.back().time) return {last, last, 0.0f};
  const auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                     [](float time, const Key& k) { return time < k.time; });
  const int to = static_cast<int>(next - keys.begin());
  const Key& k0 = keys[to - 1];
  const Key& k1 = keys[to];
  // Here k0.time <= t < k1.time, so the divisor is positive. Keys at 0.2 and 0.6 with t = 0.3 give
  // a weight of 0.25.
  return {to - 1, to, (t - k0.time) / (k1.time - k0.time)};
}

float Mix(float a, float b, float w) { return a + (b - a) * w; }

template <class Key>
void SortByTime(std::vector<Key>& keys) {
  std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

}  // namespace

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
  colorKeys_ = std::move(colorKeys);
  alphaKeys_ = std::move(alphaKeys);
  SortByTime(colorKeys_);
  SortByTime(alphaKeys_);
}

Color Gradient::Evaluate(float t) const {
  // Channels without keys keep the values of white.
  Color out = Color::White();
  if (!colorKeys_.empty()) {
    const Blend b = Locate(colorKeys_, t);
    const Color& c0 = colorKeys_[b.from].color;
    const Color& c1 = colorKeys_[b.to].color;
    out.r = Mix(c0.r, c1.r, b.weight);
    out.g = Mix(c0.g, c1.g, b.weight);
    out.b = Mix(c0.b, c1.b, b.weight);
  }
  if (!alphaKeys_.empty()) {
    const Blend b = Locate(alphaKeys_, t);
    out.a = Mix(alphaKeys_[b.from].alpha, alphaKeys_[b.to].alpha, b.weight);
  }
  return out;
}

}  // namespace engine
