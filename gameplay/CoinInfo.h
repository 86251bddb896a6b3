#pragma once
// One coin pop-up in flight: which leg it is on, the earnings it carries and the lengths its scale
// is measured against.

#include "engine/math/Vec3.h"
#include "engine/object/NodeRef.h"

namespace com::orvane::gameplay {

struct CoinInfo {
  bool isInitialDisplacementComplete = false;
  double amountOfCoinToBeAdded = 0.0;
  float initialDistanceFromDisplacement = 0.0f;
  float initialDistanceFromDisplacementToTarget = 0.0f;
  engine::NodeRef coinContainerTransformReference;
  engine::Vec3 initialPositionOfDisplacement;
};

}  // namespace com::orvane::gameplay
