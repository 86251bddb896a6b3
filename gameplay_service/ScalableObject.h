#pragma once

#include "engine/object/NodeRef.h"

namespace com::orvane::gameplay::service {

// A node and the fraction of the main camera's view it is sized to.
struct ScalableObject {
  float scaleFactor = 1.0f;
  engine::NodeRef reference;
};

}  // namespace com::orvane::gameplay::service
