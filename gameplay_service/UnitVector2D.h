#pragma once

namespace com::orvane::gameplay::service {

// A relative screen position for the layout agents. The editor keeps each component within -1..1;
// values are taken as they are at run time. Kept apart from the core record of the same shape so
// that the service layer's fields do not change when the core one does.
struct UnitVector2D {
  float x = 0.0f;
  float y = 0.0f;
};

}  // namespace com::orvane::gameplay::service
