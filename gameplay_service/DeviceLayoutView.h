#pragma once
// What the layout components need from the device profile: the manager itself and, for placing
// and sizing, its main camera. Missing either is a warning naming the component, and the request
// is dropped.

#include <string_view>

#include "engine/camera/Camera.h"
#include "gameplay_service/DeviceInfoManager.h"

namespace com::orvane::gameplay::service {

struct DeviceLayoutView {
  DeviceInfoManager* profile = nullptr;
  engine::Camera* camera = nullptr;

  // The view, or one with null members after one warning ("<who>: there is no DeviceInfoManager",
  // "<who>: there is no main camera").
  static DeviceLayoutView Find(std::string_view who, bool needCamera);
  explicit operator bool() const { return profile != nullptr; }
};

// The device index of a profile's ratio: 2 (16:9) from 1.77, 5 (17:10) from 1.7, 4 (16:10) from
// 1.6, 0 (3:2) from 1.5; -1 below.
int DeviceIndexOf(float aspectRatioFactor);

}  // namespace com::orvane::gameplay::service
