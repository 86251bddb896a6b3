/*
 * Maps the profile's aspect ratio to a device index and uses it to switch object versions and call
 * event lists. EnableDeviceObjects works through the object sets, while the InvokeDeviceEvent
 * forms work on the event-only sets; all of them go through ChooseDeviceIndex and record the
 * result in m_DeviceIndex. That member is shared: an index stored by one method is what
 * EnableDeviceObjects falls back on when the screen matches no class.
 */
#include "gameplay_service/DifferentDeviceEvent.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "gameplay_service/DeviceLayoutView.h"

namespace com::orvane::gameplay::service {

namespace {

const engine::RegisterRecord<DeviceOptimizedObject> kDeviceOptimizedObjectType{"DeviceOptimizedObject", [](auto& t) {
  t.Field("objectWith3x2", &DeviceOptimizedObject::objectWith3x2, "Version shown on a 3:2 screen (device index 0)");
  t.Field("OnIPhoneLowEndDevicesEvent", &DeviceOptimizedObject::OnIPhoneLowEndDevicesEvent,
      "Called when the 3:2 version (index 0) is chosen");
  t.Field("objectWith4x3", &DeviceOptimizedObject::objectWith4x3,
      "Version for a 4:3 screen (index 1; the device profile never chooses it)");
  t.Field("OnIPadDevicesEvent", &DeviceOptimizedObject::OnIPadDevicesEvent,
      "Called when index 1 (4:3) is chosen; the device profile never chooses it");
  t.Field("objectWith16x9", &DeviceOptimizedObject::objectWith16x9, "Version shown on a 16:9 screen (device index 2)");
  t.Field("OnIPhoneDevicesEvent", &DeviceOptimizedObject::OnIPhoneDevicesEvent,
      "Called when the 16:9 version (index 2) is chosen");
  t.Field("objectWith19_5x9", &DeviceOptimizedObject::objectWith19_5x9,
      "Version for a 19.5:9 screen (index 3; the device profile never chooses it)");
  t.Field("OnIPhoneXDevicesEvent", &DeviceOptimizedObject::OnIPhoneXDevicesEvent,
      "Called when index 3 (19.5:9) is chosen; the device profile never chooses it");
  t.Field("objectWith16x10", &DeviceOptimizedObject::objectWith16x10,
      "Version shown on a 16:10 screen (device index 4)");
  t.Field("OnAndroid10x16DevicesEvent", &DeviceOptimizedObject::OnAndroid10x16DevicesEvent,
      "Called when the 16:10 version (index 4) is chosen");
  t.Field("objectWith17x10", &DeviceOptimizedObject::objectWith17x10,
      "Version shown on a 17:10 screen (device index 5)");
  t.Field("OnAndroid10x17DevicesEvent", &DeviceOptimizedObject::OnAndroid10x17DevicesEvent,
      "Called when the 17:10 version (index 5) is chosen");
}};

const engine::RegisterRecord<DeviceOptimizedEvent> kDeviceOptimizedEventType{"DeviceOptimizedEvent", [](auto& t) {
  t.Field("OnIPhoneLowEndDevicesEvent", &DeviceOptimizedEvent::OnIPhoneLowEndDevicesEvent,
      "Called by InvokeDeviceEvent on a 3:2 screen (index 0)");
  t.Field("OnIPadDevicesEvent", &DeviceOptimizedEvent::OnIPadDevicesEvent,
      "For index 1 (4:3); the device profile never chooses it");
  t.Field("OnIPhoneDevicesEvent", &DeviceOptimizedEvent::OnIPhoneDevicesEvent,
      "Called by InvokeDeviceEvent on a 16:9 screen (index 2)");
  t.Field("OnIPhoneXDevicesEvent", &DeviceOptimizedEvent::OnIPhoneXDevicesEvent,
      "For index 3 (19.5:9); the device profile never chooses it");
  t.Field("OnAndroid10x16DevicesEvent", &DeviceOptimizedEvent::OnAndroid10x16DevicesEvent,
      "Called by InvokeDeviceEvent on a 16:10 screen (index 4)");
  t.Field("OnAndroid10x17DevicesEvent", &DeviceOptimizedEvent::OnAndroid10x17DevicesEvent,
      "Called by InvokeDeviceEvent on a 17:10 screen (index 5)");
}};

const engine::RegisterComponent<DifferentDeviceEvent> kDifferentDeviceEventType{"DifferentDeviceEvent", [](auto& t) {
  t.Field("DisabledTriggerOnStart", &DifferentDeviceEvent::DisabledTriggerOnStart,
      "Do not choose the device's version on the first frame");
  t.Field("deviceOptimizedObject", &DifferentDeviceEvent::deviceOptimizedObject,
      "Objects with one version per device class");
  t.Field("deviceOptimizedEvent", &DifferentDeviceEvent::deviceOptimizedEvent,
      "Event-only sets, called by InvokeDeviceEvent");
  t.Method("EnableDeviceObjects", &DifferentDeviceEvent::EnableDeviceObjects);
  // The indexed form is for code: a bindable name calls one method.
  t.Method("InvokeDeviceEvent", static_cast<void (DifferentDeviceEvent::*)()>(&DifferentDeviceEvent::InvokeDeviceEvent));
}};

constexpr const char* kWho = "DifferentDeviceEvent";
// Kept apart from -1 because EnableDeviceObjects treats them differently: -1 carries on with the
// last index, while this value stops it altogether.
constexpr int kNoProfile = -2;

}  // namespace

// The numbering here must agree with DeviceIndexOf and with both EventOf methods, or a screen
// would show one version and call another's events. Index 5 falls under default, as would a value
// outside 0 to 5, so callers pass only checked indices.
engine::Ref<engine::SceneObject>& DeviceOptimizedObject::ObjectOf(int device) {
  switch (device) {
    case 0: return objectWith3x2;
    case 1: return objectWith4x3;
    case 2: return objectWith16x9;
    case 3: return objectWith19_5x9;
    case 4: return objectWith16x10;
    default: return objectWith17x10;
  }
}

engine::EventList<>& DeviceOptimizedObject::EventOf(int device) {
  switch (device) {
    case 0: return OnIPhoneLowEndDevicesEvent;
    case 1: return OnIPadDevicesEvent;
    case 2: return OnIPhoneDevicesEvent;
    case 3: return OnIPhoneXDevicesEvent;
    case 4: return OnAndroid10x16DevicesEvent;
    default: return OnAndroid10x17DevicesEvent;
  }
}

// Uses the same numbering as DeviceOptimizedObject, so one chosen index serves both kinds of set.
engine::EventList<>& DeviceOptimizedEvent::EventOf(int device) {
  switch (device) {
    case 0: return OnIPhoneLowEndDevicesEvent;
    case 1: return OnIPadDevicesEvent;
    case 2: return OnIPhoneDevicesEvent;
    case 3: return OnIPhoneXDevicesEvent;
    case 4: return OnAndroid10x16DevicesEvent;
    default: return OnAndroid10x17DevicesEvent;
  }
}

int DifferentDeviceEvent::ChooseDeviceIndex() const {
  // Needs no camera, since the choice rests on the ratio alone.
  const DeviceLayoutView view = DeviceLayoutView::Find(kWho, false);
  if (!view) return kNoProfile;
  return DeviceIndexOf(view.profile->GetAspectRatioFactor());
}

void DifferentDeviceEvent::OnFirstFrame() {
  if (!DisabledTriggerOnStart) EnableDeviceObjects();
}

void DifferentDeviceEvent::EnableDeviceObjects() {
  const int chosen = ChooseDeviceIndex();
  if (chosen == kNoProfile) return;
  // Below every class the stored index stays: after a 16:10 choice it is still 4, and on a fresh
  // component it is 0, the 3:2 version.
  if (chosen >= 0) m_DeviceIndex = chosen;
  // Copied so that the whole pass uses one index, even if an event list called below triggers
  // another choice and changes m_DeviceIndex.
  const int d = m_DeviceIndex;
  // By index: an event list may change the array (it is an open field), so no reference is kept
  // across the call.
  for (size_t i = 0; i < deviceOptimizedObject.size(); ++i) {
    engine::SceneObject* version = deviceOptimizedObject[i].ObjectOf(d).Get();
    // The other versions are hidden only when there is one to show in their place, so a set
    // without this version does not end up empty.
    if (version) {
      for (int other = 0; other < DeviceOptimizedObject::kDeviceCount; ++other) {
        engine::SceneObject* o = deviceOptimizedObject[i].ObjectOf(other).Get();
        // One object may fill several slots, such as 16:9 and 16:10; comparing objects rather than
        // indices keeps it from being switched off by its other slot.
        if (o && o != version) o->SetActive(false);
      }
      version->SetActive(true);
    }
    // Called even when the set has no object for this index, and before the fallback below.
    deviceOptimizedObject[i].EventOf(d).Invoke();
    // The size is tested again because the call may have shortened the array, leaving no set at i
    // to fall back on.
    if (version || i >= deviceOptimizedObject.size()) continue;
    // Fallback for a missing version: the first filled slot from 0 up is shown. With only 4:3 and
    // 16:10 filled and index 2 chosen, that is the 4:3 object. The remaining slots keep their
    // state.
    for (int first = 0; first < DeviceOptimizedObject::kDeviceCount; ++first) {
      if (engine::SceneObject* o = deviceOptimizedObject[i].ObjectOf(first).Get()) {
        o->SetActive(true);
        break;
      }
    }
  }
}

void DifferentDeviceEvent::InvokeDeviceEvent() {
  const int d = ChooseDeviceIndex();
  // Covers both -1 and -2: unlike EnableDeviceObjects, a screen below every class calls nothing
  // here and does not reuse the stored index.
  if (d < 0) return;
  m_DeviceIndex = d;
  // The size is read again on each pass, so sets added or removed by a called list are taken into
  // account.
  for (size_t i = 0; i < deviceOptimizedEvent.size(); ++i) deviceOptimizedEvent[i].EventOf(d).Invoke();
}

void DifferentDeviceEvent::InvokeDeviceEvent(int objectIndex) {
  const int d = ChooseDeviceIndex();
  if (d < 0) return;
  // Reached only with a valid device index, so on a screen without a class a wrong set index
  // passes without this warning. Negative values are tested first, before the index is converted
  // to an unsigned type.
  if (objectIndex < 0 || objectIndex >= static_cast<int>(deviceOptimizedEvent.size())) {
    engine::Log::Warning("DifferentDeviceEvent.InvokeDeviceEvent: there is no event set at index " +
                         std::to_string(objectIndex) + " (" + std::to_string(deviceOptimizedEvent.size()) + " sets)");
    return;
  }
  // Stored only once the set index has passed, so a dropped request leaves the last choice as it
  // was.
  m_DeviceIndex = d;
  deviceOptimizedEvent[static_cast<size_t>(objectIndex)].EventOf(d).Invoke();
}

}  // namespace com::orvane::gameplay::service
