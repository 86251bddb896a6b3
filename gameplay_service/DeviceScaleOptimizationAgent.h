#pragma once
// Sizes nodes to fractions of the main camera's view (the device profile's sprite scale): a UI
// element gets that size, any other node that local scale. Runs on the first frame.

#include <vector>

#include "engine/object/Component.h"
#include "gameplay_service/ScalableObject.h"

namespace com::orvane::gameplay::service {

class DeviceScaleOptimizationAgent final : public engine::ComponentOf<DeviceScaleOptimizationAgent> {
 public:
  // Editor values.
  std::vector<ScalableObject> scalableObject;

  void OptimizeObjectScaling();

  void OnFirstFrame() override { OptimizeObjectScaling(); }
};

}  // namespace com::orvane::gameplay::service
