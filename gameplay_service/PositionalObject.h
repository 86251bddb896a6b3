#pragma once

#include "engine/object/NodeRef.h"
#include "gameplay_service/UnitVector2D.h"

namespace com::orvane::gameplay::service {

// A node and where it goes, in screen units of the main camera's view.
struct PositionalObject {
  engine::NodeRef reference;
  UnitVector2D position;
};

}  // namespace com::orvane::gameplay::service
