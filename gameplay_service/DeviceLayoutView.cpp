/*
 * Gives the layout components one checked way to reach the device profile and its camera, and maps
 * the profile's aspect ratio to the index that selects per-device versions.
 */
#include "gameplay_service/DeviceLayoutView.h"

#include <string>

#include "engine/log/Log.h"

namespace com::orvane::gameplay::service {

DeviceLayoutView DeviceLayoutView::Find(std::string_view who, bool needCamera) {
  DeviceLayoutView view;
  DeviceInfoManager* profile = DeviceInfoManager::Instance.Get();
  if (!profile) {
    engine::Log::Warning(std::string(who) + ": there is no DeviceInfoManager");
    return view;
  }
  if (needCamera) {
    engine::Camera* camera = profile->MainCamera();
    if (!camera) {
      engine::Log::Warning(std::string(who) + ": there is no main camera");
      return view;
    }
    view.camera = camera;
  }
  // Set last because the bool conversion tests only this member: a missing camera must leave the
  // view false.
  view.profile = profile;
  return view;
}

int DeviceIndexOf(float aspectRatioFactor) {
  switch (ClassifyAspectRatio(aspectRatioFactor)) {
    // Has no upper limit, so a 19.5:9 screen (2.17) gets 2 as well.
    case DeviceAspectClass::Android09x16: return 2;
    case DeviceAspectClass::Android10x17: return 5;
    case DeviceAspectClass::Android10x16: return 4;
    case DeviceAspectClass::LowEnd2x3: return 0;
    case DeviceAspectClass::None: break;
  }
  return -1;
}

}  // namespace com::orvane::gameplay::service
