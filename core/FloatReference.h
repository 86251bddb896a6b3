#pragma once

#include "core/FloatVariable.h"
#include "engine/object/Handle.h"

namespace com::orvane::core {

// A number field that holds either an inline constant or a shared FloatVariable.
struct FloatReference {
  bool UseConstant = true;
  float ConstantValue = 0.0f;
  engine::Ref<FloatVariable> Variable;

  // ConstantValue when UseConstant is set; otherwise the variable's value. A missing (or destroyed)
  // variable logs a warning on every read and yields ConstantValue.
  float Value() const;
  operator float() const { return Value(); }
};

}  // namespace com::orvane::core
