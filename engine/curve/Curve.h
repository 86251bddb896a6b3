#pragma once
// Key-framed animation curve: cubic Hermite segments between keys sorted by time.

#include <cstddef>
#include <initializer_list>
#include <vector>

namespace engine {

struct CurveKey {
  float time = 0.0f;
  float value = 0.0f;
  // Slopes (value per unit of time) on the arriving and leaving side of the key. An infinite
  // tangent makes the segment it touches a step: the left key's value is held until the next key.
  float inTangent = 0.0f;
  float outTangent = 0.0f;

  bool operator==(const CurveKey&) const = default;
};

class Curve {
 public:
  Curve() = default;
  Curve(std::initializer_list<CurveKey> keys);
  explicit Curve(std::vector<CurveKey> keys);

  // Two keys with tangents equal to the slope between them.
  static Curve Linear(float t0, float v0, float t1, float v1);
  // Two keys with flat tangents: a smooth start and stop.
  static Curve EaseInOut(float t0, float v0, float t1, float v1);
  static Curve Constant(float t0, float t1, float value);

  // Between keys k0 and k1, with d = t1 - t0 and s = (t - t0) / d:
  //   v = h00(s) v0 + h10(s) d out0 + h01(s) v1 + h11(s) d in1.
  // Outside the keys the end value is held; no keys give 0. Allocation free.
  float Evaluate(float t) const;

  const std::vector<CurveKey>& Keys() const { return keys_; }
  // Keys are sorted by time; keys of equal time keep their given order (a step).
  void SetKeys(std::vector<CurveKey> keys);
  // Returns the index the key landed at (after any keys of the same time).
  int AddKey(const CurveKey& key);
  // Replaces key `index` and re-sorts; returns its new index, or -1 (nothing changed) when
  // `index` is out of range.
  int MoveKey(int index, const CurveKey& key);
  // Out-of-range indices are ignored.
  void RemoveKey(int index);
  // Room for `count` keys: a curve copied into this one then reuses its storage.
  void Reserve(std::size_t count) { keys_.reserve(count); }
  // Number of keys.
  int Length() const { return static_cast<int>(keys_.size()); }

 private:
  std::vector<CurveKey> keys_;
};

}  // namespace engine
