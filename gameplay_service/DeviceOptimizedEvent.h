#pragma once
// The per-device event lists alone, by the device indices of DeviceOptimizedObject.

#include "engine/callback/EventList.h"

namespace com::orvane::gameplay::service {

struct DeviceOptimizedEvent {
  engine::EventList<> OnIPhoneLowEndDevicesEvent;
  engine::EventList<> OnIPadDevicesEvent;
  engine::EventList<> OnIPhoneDevicesEvent;
  engine::EventList<> OnIPhoneXDevicesEvent;
  engine::EventList<> OnAndroid10x16DevicesEvent;
  engine::EventList<> OnAndroid10x17DevicesEvent;

  // By device index, 0 to 5.
  engine::EventList<>& EventOf(int device);
};

}  // namespace com::orvane::gameplay::service
