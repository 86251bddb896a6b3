#pragma once

#include <cstdint>

#include "engine/reflect/DataAsset.h"

namespace com::orvane::core {

// A shared 32-bit integer (the class name is plural). Kept in memory only; a run starts from the
// authored value.
class IntVariables : public engine::DataAsset {
 public:
  int32_t Value = 0;

  void SetValue(int32_t value) { Value = value; }
  void SetValue(const IntVariables& value) { Value = value.Value; }
  // Wraps around at the ends of the 32-bit range instead of overflowing.
  void ApplyChange(int32_t amount) { Value = WrappingAdd(Value, amount); }
  void ApplyChange(const IntVariables& amount) { Value = WrappingAdd(Value, amount.Value); }

 private:
  static int32_t WrappingAdd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
  }
};

}  // namespace com::orvane::core
