#pragma once
// One point pop-up in flight: which leg it is on, the points it shows and the lengths its scale is
// measured against.

#include "engine/math/Vec3.h"
#include "engine/object/NodeRef.h"

namespace com::orvane::gameplay {

struct PointInfo {
  bool isInitialDisplacementComplete = false;
  double amountOfPointToBeAdded = 0.0;
  float initialDistanceFromDisplacement = 0.0f;
  float initialDistanceFromDisplacementToTarget = 0.0f;  // set when the first leg ends
  engine::NodeRef pointContainerTransformReference;
  engine::Vec3 initialPositionOfDisplacement;
};

}  // namespace com::orvane::gameplay
