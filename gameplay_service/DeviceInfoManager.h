#pragma once
// Measures the screen, classes the device by the ratio of its long side to its short side, and
// derives from the class a nominal aspect ratio, a multiplier against the class's base resolution
// and a UI position factor; the layout components read these. It also sets the frame-rate target
// (vertical sync off), can draw a frame-time and a game-speed line on the overlay, and can wipe the
// settings store once per application version. The first instance survives scene loads; later
// copies destroy their own object.
//
// Measuring happens on creation and on ReCalculateDeviceInfo() only: the class does not follow a
// rotation by itself. A scene that wipes the store must create this manager before any other
// component, or those read values the wipe then removes (`boxing check` reports it).

#include <string>

#include "engine/callback/EventList.h"
#include "engine/camera/Camera.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/window/OverlayLabel.h"
#include "gameplay_service/DeviceAspectClass.h"

namespace com::orvane::gameplay::service {

class DeviceInfoManager final : public engine::ComponentOf<DeviceInfoManager> {
 public:
  static inline engine::Ref<DeviceInfoManager> Instance;

  // Editor values.
  bool showFPS = false;
  bool showGameSpeed = false;
  int targetedFramePerSec = 60;
  bool resetPlayerPrefAtBegining = false;
  engine::EventList<> OnAndroidLowEndDevicesEvent;
  engine::EventList<> OnAndroid10x16DevicesEvent;
  engine::EventList<> OnAndroid09x16DevicesEvent;
  engine::EventList<> OnAndroid10x17DevicesEvent;

  const engine::Vec2 BASE_RESOLUTION_FOR_ANDROID_LOW_END{320.0f, 480.0f};
  const engine::Vec2 BASE_RESOLUTION_FOR_ANDROID_10x16{480.0f, 800.0f};
  const engine::Vec2 BASE_RESOLUTION_FOR_ANDROID_09x16{360.0f, 640.0f};
  const engine::Vec2 BASE_RESOLUTION_FOR_ANDROID_10x17{600.0f, 1024.0f};
  // Followed by the application's version; 1 there: the store was wiped for that version.
  static inline const std::string HAS_RESET_PLAYERPREF = "HAS_RESET_PLAYERPREF_";

  // As of the last measurement.
  engine::Ref<engine::Camera> m_MainCameraReference;
  float m_ScreenWidth = 0.0f;
  float m_ScreenHeight = 0.0f;
  engine::Vec2 m_AspectRatio;  // short side first; (0, 0) until a class is found
  float m_AspectRatioFactor = 0.0f;
  engine::Vec2 m_ScreenSizeMultiplier;  // (0, 0) until a class is found
  float m_UIPositionFactor = 0.0f;
  // Real frame time, smoothed.
  float deltaTime = 0.0f;

  void ReCalculateDeviceInfo();
  bool IsPortraitMode() const { return !(m_ScreenWidth > m_ScreenHeight); }
  float GetAspectRatioFactor() const { return m_AspectRatioFactor; }
  engine::Vec2 GetAspectRatio() const { return m_AspectRatio; }
  float GetUIPositionFactor() const { return m_UIPositionFactor; }
  DeviceAspectClass GetDeviceClass() const { return ClassifyAspectRatio(m_AspectRatioFactor); }
  // A size that fills the main camera's orthographic view, times `t_ScalingFactor`: (view width,
  // view height, 1) x t. Without a main camera, one warning and (0, 0, 0).
  engine::Vec3 GetScaledValueForSprite(float t_ScalingFactor);
  bool IsDevice_iPhone() const { return false; }
  bool IsDevice_iPad() const { return false; }
  bool IsDevice_iPhoneX() const { return false; }

  // The camera of the last measurement, or, once that one is gone (a scene load) or was not there
  // yet (a scene's cameras join after every component's creation), the current main camera. Null
  // when there is none.
  engine::Camera* MainCamera();
  // "HAS_RESET_PLAYERPREF_" + the application's version.
  static std::string ResetMarkerKey();

  // The overlay's frame-time and game-speed lines as they would be drawn now (headless too).
  const engine::OverlayLabel& FrameTimeLabel() const { return m_FrameTimeLabel; }
  const engine::OverlayLabel& GameSpeedLabel() const { return m_GameSpeedLabel; }
  void RefreshOverlayLabels();

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnUpdate() override;
  void OnOverlay() override;

 private:
  void ResetSettingsOncePerVersion();

  engine::OverlayLabel m_FrameTimeLabel;
  engine::OverlayLabel m_GameSpeedLabel;
};

}  // namespace com::orvane::gameplay::service
