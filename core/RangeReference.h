#pragma once

#include "core/RangeVariable.h"
#include "engine/math/Vec2.h"
#include "engine/object/Handle.h"

namespace com::orvane::core {

// A range field (x = lower end, y = upper end) that holds an inline constant or a shared
// RangeVariable. An assigned variable always wins: UseConstant is not consulted, and a missing
// variable silently yields the constant.
class RangeReference {
 public:
  bool UseConstant = true;
  engine::Vec2 ConstantValue{0.0f, 0.0f};
  engine::Ref<RangeVariable> Variable;

  float Min() const;
  float Max() const;

 private:
  friend struct RangeReferenceFields;
  // Editor limits for ConstantValue; nothing clamps at run time.
  float min_ = 0.0f;
  float max_ = 1.0f;
};

}  // namespace com::orvane::core
