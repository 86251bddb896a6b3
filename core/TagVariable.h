#pragma once

#include <string>
#include <utility>

#include "engine/reflect/DataAsset.h"

namespace com::orvane::core {

// The name of an object tag, shared. Kept in memory only; a run starts from the authored value.
class TagVariable : public engine::DataAsset {
 public:
  std::string Value;

  void SetValue(std::string value) { Value = std::move(value); }
  void SetValue(const TagVariable& value) { Value = value.Value; }
};

}  // namespace com::orvane::core
