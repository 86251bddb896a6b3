#pragma once

#include "engine/reflect/DataAsset.h"

namespace com::orvane::core {

// A shared number: every holder of the asset reads the same value. Kept in memory only; a run
// starts from the authored value.
class FloatVariable : public engine::DataAsset {
 public:
  float Value = 0.0f;

  void SetValue(float value) { Value = value; }
  void SetValue(const FloatVariable& value) { Value = value.Value; }
  void ApplyChange(float amount) { Value += amount; }
  void ApplyChange(const FloatVariable& amount) { Value += amount.Value; }
};

}  // namespace com::orvane::core
