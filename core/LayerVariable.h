#pragma once

#include <string>
#include <utility>

#include "engine/reflect/DataAsset.h"

namespace com::orvane::core {

// The name of an object layer, shared. The layer number is looked up on every read, so a renamed
// layer table is seen at once.
class LayerVariable : public engine::DataAsset {
 public:
  const std::string& NameOfLayer() const { return layerName_; }
  // The layer's number, or -1 when no layer bears the name.
  int Value() const;
  void SetValue(std::string value) { layerName_ = std::move(value); }

 private:
  friend struct LayerVariableFields;
  std::string layerName_;
};

}  // namespace com::orvane::core
