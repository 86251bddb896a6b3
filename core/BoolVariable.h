#pragma once

#include "engine/reflect/DataAsset.h"

namespace com::orvane::core {

// A shared flag: every holder of the asset reads the same value. Kept in memory only; a run starts
// from the authored value.
class BoolVariable : public engine::DataAsset {
 public:
  bool Value = false;

  void SetValue(bool value) { Value = value; }
  void SetValue(const BoolVariable& value) { Value = value.Value; }
};

}  // namespace com::orvane::core
