#pragma once

#include <string>
#include <utility>

#include "engine/reflect/DataAsset.h"

namespace com::orvane::core {

// A shared text. An absent text is the empty one. Kept in memory only; a run starts from the
// authored value.
class StringVariable : public engine::DataAsset {
 public:
  std::string Value;

  void SetValue(std::string value) { Value = std::move(value); }
  void SetValue(const StringVariable& value) { Value = value.Value; }
  // Appends the text (an asset appended to itself doubles).
  void ApplyChange(std::string amount) { Value += amount; }
  void ApplyChange(const StringVariable& amount) { Value += amount.Value; }
};

}  // namespace com::orvane::core
