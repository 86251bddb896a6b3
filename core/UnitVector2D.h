#pragma once

namespace com::orvane::core {

// A direction or a relative screen position. The editor keeps each component within -1..1; values
// are taken as they are at run time.
struct UnitVector2D {
  float x = 0.0f;
  float y = 0.0f;
};

}  // namespace com::orvane::core
