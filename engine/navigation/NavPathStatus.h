#pragma once

namespace engine {

// Where an agent stands with the route to its destination.
enum class NavPathStatus {
  None,      // no destination
  Pending,   // the route is being worked out
  Complete,  // the route reaches the destination
  Partial,   // the destination cannot be reached; the route ends at the nearest reachable point
  Failed,    // no route could be found
};

}  // namespace engine
