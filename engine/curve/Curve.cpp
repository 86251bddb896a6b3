/*
 * Keeps animation keys sorted by time and evaluates the curve between them. Constructors and
 * factories go through SetKeys, which sorts, and AddKey and MoveKey insert at the sorted place;
 * the binary search in Evaluate depends on that order.
 */
#include "engine/curve/Curve.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace engine {
namespace {

bool EarlierTime(const CurveKey& a, const CurveKey& b) { return a.time < b.time; }

}  // namespace

Curve::Curve(std::initializer_list<CurveKey> keys) : Curve(std::vector<CurveKey>(keys)) {}

Curve::Curve(std::vector<CurveKey> keys) { SetKeys(std::move(keys)); }

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
  // Equal times would divide by zero, so the slope becomes 0.
  const float slope = t1 == t0 ? 0.0f : (v1 - v0) / (t1 - t0);
  return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) {
  return Curve({{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}});
}

Curve Curve::Constant(float t0, float t1, float value) {
  return Curve({{t0, value, 0.0f, 0.0f}, {t1, value, 0.0f, 0.0f}});
}

float Curve::Evaluate(float t) const {
  if (keys_.empty()) return 0.0f;
  // Written so that a NaN time reads as the first value rather than reaching the search.
  if (!(t > keys_.front().time)) return keys_.front().value;
  if (t >= keys_.back().time) return keys_.back().value;

  // First key later than t; keys of equal time never form the chosen segment, so d > 0.
  const auto next = std::upper_bound(keys_.begin(), keys_.end(), t,
                                     [](float time, const CurveKey& k) { return time < k.time; });
  const CurveKey& k0 = *std::prev(next);
  const CurveKey& k1 = *next;
  // An infinite tangent would make the sum below infinite or NaN, so the step is handled first.
  if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;

  const float d = k1.time - k0.time;
  const float s = (t - k0.time) / d;
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = 3.0f * s2 - 2.0f * s3;
  const float h11 = s3 - s2;
  // Tangents are per unit of time while s runs from 0 to 1, hence the factor d. EaseInOut(0, 0, 2,
  // 10) at t = 0.5 has s = 0.25 and h01 = 0.15625, giving 1.5625 where a straight line gives 2.5.
  return h00 * k0.value + h10 * d * k0.outTangent + h01 * k1.value + h11 * d * k1.inTangent;
}

void Curve::SetKeys(std::vector<CurveKey> keys) {
  keys_ = std::move(keys);
  std::stable_sort(keys_.begin(), keys_.end(), EarlierTime);
}

int Curve::AddKey(const CurveKey& key) {
  const auto at = std::upper_bound(keys_.begin(), keys_.end(), key, EarlierTime);
  // Inserting may move the storage, so begin() must be read after it.
  const auto inserted = keys_.insert(at, key);
  return static_cast<int>(inserted - keys_.begin());
}

// The new index counts without the old key: with times 0, 1, 2, moving key 0 to 1.5 returns 1.
int Curve::MoveKey(int index, const CurveKey& key) {
  if (index < 0 || index >= Length()) return -1;
  keys_.erase(keys_.begin() + index);
  return AddKey(key);
}

void Curve::RemoveKey(int index) {
  if (index < 0 || index >= Length()) return;
  keys_.erase(keys_.begin() + index);
}

}  // namespace engine
