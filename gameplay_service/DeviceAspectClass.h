#pragma once
// The device classes by the ratio of the screen's long side to its short side. The thresholds are
// single-precision values and the ratio is compared as a float: a screen whose ratio is exactly
// the float 1.77 (100 x 177) is a 9:16 device, which a comparison in double would miss.

#include <string_view>

namespace com::orvane::gameplay::service {

enum class DeviceAspectClass { None, LowEnd2x3, Android10x16, Android10x17, Android09x16 };

// First match from the top: 1.77 -> 9:16, 1.7 -> 10:17, 1.6 -> 10:16, 1.5 -> 2:3, below: none.
constexpr DeviceAspectClass ClassifyAspectRatio(float ratio) {
  if (ratio >= 1.77f) return DeviceAspectClass::Android09x16;
  if (ratio >= 1.7f) return DeviceAspectClass::Android10x17;
  if (ratio >= 1.6f) return DeviceAspectClass::Android10x16;
  if (ratio >= 1.5f) return DeviceAspectClass::LowEnd2x3;
  return DeviceAspectClass::None;
}

// "9:16", "10:17", "10:16", "2:3", or "none".
std::string_view DeviceAspectClassName(DeviceAspectClass c);

}  // namespace com::orvane::gameplay::service
