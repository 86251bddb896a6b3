/*
 * Runs the device profile through its lifecycle hooks. OnCreate handles the optional store wipe,
 * the frame-rate target and the instance slot, then ReCalculateDeviceInfo leaves the camera,
 * screen size, ratio and derived factors in members. The first-frame event, the sprite scale and
 * the overlay labels work from those stored values, so they show a rotation only after a new
 * measurement. OnUpdate keeps a smoothed frame time, which the overlay turns into text.
 */
#include "gameplay_service/DeviceInfoManager.h"

#include <charconv>
#include <cmath>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/StdCompat.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/object/SingleInstance.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/window/Overlay.h"

namespace com::orvane::gameplay::service {

namespace {

// The scene check matches the strings "DeviceInfoManager" and "resetPlayerPrefAtBegining" in scene
// data, so renaming either here without changing it there makes that check pass over the
// component.
const engine::RegisterComponent<DeviceInfoManager> kDeviceInfoManagerType{"DeviceInfoManager", [](auto& t) {
  t.Field("showFPS", &DeviceInfoManager::showFPS, "Draw the frame time and frames per second on the overlay");
  t.Field("showGameSpeed", &DeviceInfoManager::showGameSpeed, "Draw the time scale on the overlay");
  t.Field("targetedFramePerSec", &DeviceInfoManager::targetedFramePerSec,
      "Frame-rate target set on creation (vertical sync off)");
  t.Field("resetPlayerPrefAtBegining", &DeviceInfoManager::resetPlayerPrefAtBegining,
      "Wipe the settings store once per application version, on creation");
  t.Field("OnAndroidLowEndDevicesEvent", &DeviceInfoManager::OnAndroidLowEndDevicesEvent,
      "Called on the first frame on a 2:3 screen");
  t.Field("OnAndroid10x16DevicesEvent", &DeviceInfoManager::OnAndroid10x16DevicesEvent,
      "Called on the first frame on a 10:16 screen");
  t.Field("OnAndroid09x16DevicesEvent", &DeviceInfoManager::OnAndroid09x16DevicesEvent,
      "Called on the first frame on a 9:16 screen");
  t.Field("OnAndroid10x17DevicesEvent", &DeviceInfoManager::OnAndroid10x17DevicesEvent,
      "Called on the first frame on a 10:17 screen");
  t.Method("ReCalculateDeviceInfo", &DeviceInfoManager::ReCalculateDeviceInfo);
}};

// Whole frames per second for the overlay, rounded half away from zero; 0 before any frame time.
long long FramesPerSecond(float frameSeconds) {
  // Written as a negated comparison so that NaN also gives 0, along with zero and negative times;
  // the division below then never sees zero.
  if (!(frameSeconds > 0.0f)) return 0;
  return std::llround(1.0f / frameSeconds);
}

}  // namespace

// Version "1.2" gives "HAS_RESET_PLAYERPREF_1.2", so a new version finds no marker and wipes once
// more.
std::string DeviceInfoManager::ResetMarkerKey() { return HAS_RESET_PLAYERPREF + engine::Application::Version(); }

void DeviceInfoManager::OnCreate() {
  // Comes first so that nothing later in creation can read a stored value that the wipe is about
  // to remove.
  ResetSettingsOncePerVersion();
  engine::Time& time = GetEngine().GetTime();
  time.SetTargetFrameRate(targetedFramePerSec);
  time.SetVSyncCount(0);
  // A copy measures too and goes with its object at the end of the frame.
  engine::single_instance::FirstWinsAndSurvives(Instance, *this);
  ReCalculateDeviceInfo();
}

void DeviceInfoManager::ResetSettingsOncePerVersion() {
  if (!resetPlayerPrefAtBegining) return;
  engine::Application* app = engine::Application::Of(GetEngine());
  // Without an Application object the wipe goes to the engine's current store instead.
  engine::SettingsStore& settings = app ? app->Settings() : engine::CurrentSettings();
  const std::string key = ResetMarkerKey();
  if (settings.GetInt(key, 0) != 0) return;
  // The marker goes in with the wipe: the two are committed together, so a quit right after
  // cannot leave a wiped store without its marker (which would wipe it again on the next start).
  settings.DeleteAll();
  // Written after DeleteAll, which would otherwise remove it. The wipe also drops the markers of
  // other versions, so going back to an earlier version wipes again.
  settings.SetInt(key, 1);
}

void DeviceInfoManager::ReCalculateDeviceInfo() {
  const engine::Engine& engine = GetEngine();
  m_MainCameraReference = engine::Camera::Main(engine);
  const engine::Vec2Int screen = engine::Input::ScreenSizeOf(engine);
  // Kept as floats so the ratios below are not integer divisions: 1920 / 1080 must give 1.78, not
  // 1.
  m_ScreenWidth = static_cast<float>(screen.x);
  m_ScreenHeight = static_cast<float>(screen.y);
  const float w = m_ScreenWidth;
  const float h = m_ScreenHeight;
  const float shortSide = w < h ? w : h;
  // A screen without pixels has no ratio (and no class) rather than an infinite one.
  m_AspectRatioFactor = shortSide > 0.0f ? (w < h ? h / w : w / h) : 0.0f;

  // Stays (0, 0) when no class matches, which the test after the switch uses as its sign that
  // there is nothing to divide by.
  engine::Vec2 base;
  switch (ClassifyAspectRatio(m_AspectRatioFactor)) {
    case DeviceAspectClass::Android09x16:
      m_AspectRatio = {9.0f, 16.0f};
      base = BASE_RESOLUTION_FOR_ANDROID_09x16;
      break;
    case DeviceAspectClass::Android10x17:
      m_AspectRatio = {10.0f, 17.0f};
      base = BASE_RESOLUTION_FOR_ANDROID_10x17;
      break;
    case DeviceAspectClass::Android10x16:
      m_AspectRatio = {10.0f, 16.0f};
      base = BASE_RESOLUTION_FOR_ANDROID_10x16;
      break;
    case DeviceAspectClass::LowEnd2x3:
      m_AspectRatio = {2.0f, 3.0f};
      base = BASE_RESOLUTION_FOR_ANDROID_LOW_END;
      break;
    case DeviceAspectClass::None: break;
  }
  // A 1080 x 1920 screen has ratio 1.78 and base 360 x 640, so the multiplier is (3, 3) and the
  // position factor, their mean, is 3.
  if (base.x > 0.0f) m_ScreenSizeMultiplier = {w / base.x, h / base.y};
  // Below the last class the previous multiplier stands, (0, 0) if no class was ever found.
  m_UIPositionFactor = (m_ScreenSizeMultiplier.x + m_ScreenSizeMultiplier.y) * 0.5f;
}

engine::Camera* DeviceInfoManager::MainCamera() {
  // A remembered camera that still exists is kept even if another has become the main one; only a
  // new measurement replaces it.
  if (engine::Camera* remembered = m_MainCameraReference.Get()) return remembered;
  m_MainCameraReference = engine::Camera::Main(GetEngine());
  return m_MainCameraReference.Get();
}

engine::Vec3 DeviceInfoManager::GetScaledValueForSprite(float t_ScalingFactor) {
  const engine::Camera* camera = MainCamera();
  if (!camera) {
    engine::Log::Warning("DeviceInfoManager.GetScaledValueForSprite: there is no main camera");
    return {0.0f, 0.0f, 0.0f};
  }
  // orthographicSize is half the view's height. With size 5 and factor 1, a 1080 x 1920 screen
  // gives 10 / 1.78, so (5.63, 10, 1); turned to landscape and measured again it gives (17.78, 10,
  // 1).
  const float s = 2.0f * camera->orthographicSize;
  const float r = m_AspectRatioFactor;
  // The view is s high; it is s x r wide in landscape and s / r wide in portrait.
  if (m_ScreenWidth > m_ScreenHeight) return {s * r * t_ScalingFactor, s * t_ScalingFactor, 1.0f};
  // The ratio is 0 for a screen without pixels; the width then becomes 0 instead of the result of
  // a division by zero.
  if (!(r > 0.0f)) return {0.0f, s * t_ScalingFactor, 1.0f};
  return {(s / r) * t_ScalingFactor, s * t_ScalingFactor, 1.0f};
}

void DeviceInfoManager::OnFirstFrame() {
  // At most one list is called, chosen from the ratio last measured. ReCalculateDeviceInfo does
  // not call these lists, so a later change of class goes unannounced.
  switch (GetDeviceClass()) {
    case DeviceAspectClass::Android09x16: OnAndroid09x16DevicesEvent.Invoke(); break;
    case DeviceAspectClass::Android10x17: OnAndroid10x17DevicesEvent.Invoke(); break;
    case DeviceAspectClass::Android10x16: OnAndroid10x16DevicesEvent.Invoke(); break;
    case DeviceAspectClass::LowEnd2x3: OnAndroidLowEndDevicesEvent.Invoke(); break;
    case DeviceAspectClass::None: break;
  }
}

void DeviceInfoManager::OnUpdate() {
  // Closes a tenth of the gap each frame. From 0 with steady 20 ms frames it reads 2.0, 3.8, 5.4
  // ms, and takes about 22 frames to come within 10% of the true value.
  deltaTime += (GetEngine().GetTime().RealDelta() - deltaTime) * 0.1f;
}

void DeviceInfoManager::RefreshOverlayLabels() {
  // Text height is 2% of the screen height in whole pixels: 1920 gives 38, and anything under 50
  // gives 0.
  const int h = (2 * static_cast<int>(m_ScreenHeight)) / 100;
  const float size = static_cast<float>(h);
  for (engine::OverlayLabel* label : {&m_FrameTimeLabel, &m_GameSpeedLabel}) {
    label->fontSize = size;
    label->color = engine::Color{0.0f, 1.0f, 0.0f, 1.0f};
    label->align = engine::OverlayAlign::UpperLeft;
  }
  m_FrameTimeLabel.rect = {0.0f, 0.0f, m_ScreenWidth, size};
  // Starts one line height down, so the game speed keeps its place below the frame time even when
  // that line is not drawn.
  m_GameSpeedLabel.rect = {0.0f, size, m_ScreenWidth, size};
  m_FrameTimeLabel.Format("%.1f ms (%lld fps)", static_cast<double>(deltaTime * 1000.0f), FramesPerSecond(deltaTime));
  // The time scale in its shortest exact form: "1", "0.5", "0.1".
  char scale[32];
  // to_chars writes no terminating zero, so the text's length comes from the returned end pointer.
  // The shortest form of a float or double needs at most 24 characters, which fits the buffer.
  const auto written = engine::compat::to_chars(scale, scale + sizeof scale, GetEngine().GetTime().TimeScale());
  m_GameSpeedLabel.SetText(std::string_view(scale, static_cast<std::size_t>(written.ptr - scale)));
}

void DeviceInfoManager::OnOverlay() {
  if (!showFPS && !showGameSpeed) return;
  RefreshOverlayLabels();
  engine::Overlay& overlay = engine::Overlay::Of(GetEngine());
  if (showFPS) m_FrameTimeLabel.Draw(overlay);
  if (showGameSpeed) m_GameSpeedLabel.Draw(overlay);
}

}  // namespace com::orvane::gameplay::service
