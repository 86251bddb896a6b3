#pragma once
// One object's versions by device index (0 3:2, 1 4:3, 2 16:9, 3 19.5:9, 4 16:10, 5 17:10), each
// with the event list called when its device is chosen.

#include "engine/callback/EventList.h"
#include "engine/object/Handle.h"
#include "engine/object/SceneObject.h"

namespace com::orvane::gameplay::service {

struct DeviceOptimizedObject {
  static constexpr int kDeviceCount = 6;

  engine::Ref<engine::SceneObject> objectWith3x2;
  engine::EventList<> OnIPhoneLowEndDevicesEvent;
  engine::Ref<engine::SceneObject> objectWith4x3;
  engine::EventList<> OnIPadDevicesEvent;
  engine::Ref<engine::SceneObject> objectWith16x9;
  engine::EventList<> OnIPhoneDevicesEvent;
  engine::Ref<engine::SceneObject> objectWith19_5x9;
  engine::EventList<> OnIPhoneXDevicesEvent;
  engine::Ref<engine::SceneObject> objectWith16x10;
  engine::EventList<> OnAndroid10x16DevicesEvent;
  engine::Ref<engine::SceneObject> objectWith17x10;
  engine::EventList<> OnAndroid10x17DevicesEvent;

  // By device index, 0 to 5.
  engine::Ref<engine::SceneObject>& ObjectOf(int device);
  engine::EventList<>& EventOf(int device);
};

}  // namespace com::orvane::gameplay::service
