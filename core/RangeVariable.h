#pragma once

#include "engine/math/Vec2.h"
#include "engine/reflect/DataAsset.h"

namespace com::orvane::core {

// A shared range: Value.x is the lower end, Value.y the upper end. min and max only bound what the
// editor lets a designer author; at run time any pair is kept as given, even a reversed one.
class RangeVariable : public engine::DataAsset {
 public:
  engine::Vec2 Value{0.0f, 0.0f};

  float Min() const { return Value.x; }
  float Max() const { return Value.y; }
  float MinRange() const { return min_; }
  float MaxRange() const { return max_; }

  void SetValue(engine::Vec2 value) { Value = value; }
  void SetValue(const RangeVariable& value) { Value = value.Value; }
  void ApplyChange(engine::Vec2 amount) { Value = {Value.x + amount.x, Value.y + amount.y}; }
  void ApplyChange(const RangeVariable& amount) { ApplyChange(amount.Value); }

 private:
  friend struct RangeVariableFields;
  float min_ = 0.0f;
  float max_ = 1.0f;
};

}  // namespace com::orvane::core
