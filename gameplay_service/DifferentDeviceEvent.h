#pragma once
// Keeps versions of an object by device class: on the first frame (unless switched off) it shows
// the version for the device profile's class, hides the others and calls that class's event list.
// Event-only sets are called on request. Device indices: 0 3:2, 1 4:3, 2 16:9, 3 19.5:9, 4 16:10,
// 5 17:10; the profile's classes choose 2, 5, 4 or 0, and a screen below every class keeps the
// index last chosen (0 at first).

#include <vector>

#include "engine/object/Component.h"
#include "gameplay_service/DeviceOptimizedEvent.h"
#include "gameplay_service/DeviceOptimizedObject.h"

namespace com::orvane::gameplay::service {

class DifferentDeviceEvent final : public engine::ComponentOf<DifferentDeviceEvent> {
 public:
  // Editor values.
  bool DisabledTriggerOnStart = false;
  std::vector<DeviceOptimizedObject> deviceOptimizedObject;
  std::vector<DeviceOptimizedEvent> deviceOptimizedEvent;

  int m_DeviceIndex = 0;

  void EnableDeviceObjects();
  void InvokeDeviceEvent();
  // An index outside the event-only sets is a warning and the request is dropped.
  void InvokeDeviceEvent(int objectIndex);

  void OnFirstFrame() override;

 private:
  // The device index for the profile's ratio; -1 below every class, -2 without a profile (warned).
  int ChooseDeviceIndex() const;
};

}  // namespace com::orvane::gameplay::service
