#pragma once
// One point of a waypoint path: the node whose position and rotation the path passes through.

#include "engine/object/NodeRef.h"

namespace com::orvane::gameplay {

struct Waypoint {
  engine::NodeRef waypointPosition;
};

}  // namespace com::orvane::gameplay
