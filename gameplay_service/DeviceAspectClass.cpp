/*
 * Turns a device class into a fixed label; None and values outside the enum both end at "none",
 * and the views refer to string literals.
 */
#include "gameplay_service/DeviceAspectClass.h"

namespace com::orvane::gameplay::service {

std::string_view DeviceAspectClassName(DeviceAspectClass c) {
  switch (c) {
    case DeviceAspectClass::Android09x16: return "9:16";
    case DeviceAspectClass::Android10x17: return "10:17";
    case DeviceAspectClass::Android10x16: return "10:16";
    case DeviceAspectClass::LowEnd2x3: return "2:3";
    case DeviceAspectClass::None: break;
  }
  return "none";
}

}  // namespace com::orvane::gameplay::service
