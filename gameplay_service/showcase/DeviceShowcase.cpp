/*
 * Shows the device profile, layout, touches and audio switches as live text and gives buttons for
 * changing or measuring them again. Touch callbacks feed counters and short lists; OnLateUpdate
 * then builds each text anew every frame and Show writes only those that differ. The managers are
 * fetched through their Instance at each use, so a missing one yields a short notice, a shorter
 * text or no action. Subscribe ties the touch callbacks to this object's life: added on the first
 * frame, removed on destruction.
 */
#include "gameplay_service/showcase/DeviceShowcase.h"

#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/object/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "gameplay_service/AudioManager.h"
#include "gameplay_service/DeviceInfoManager.h"
#include "gameplay_service/GlobalTouchController.h"

namespace com::orvane::gameplay::service {

namespace {

const engine::RegisterComponent<DeviceShowcase> kDeviceShowcaseType{"DeviceShowcase", [](auto& t) {
  t.Field("positionAgents", &DeviceShowcase::positionAgents, "Layout agents placed again by \"Measure again\"");
  t.Field("scaleAgent", &DeviceShowcase::scaleAgent, "Scale agent run again by \"Measure again\"");
  t.Field("versions", &DeviceShowcase::versions,
      "Device versions shown again by \"Measure again\"; its index goes in the layout label");
  t.Field("markers", &DeviceShowcase::markers, "Nodes whose world position the layout label lists, by name");
  t.Field("viewFill", &DeviceShowcase::viewFill,
      "A node the scale agent sizes to the whole view; its scale goes in the layout label");
  t.Field("deviceText", &DeviceShowcase::deviceText, "Label for the device profile's class and factors");
  t.Field("layoutText", &DeviceShowcase::layoutText, "Label for the camera size and where the markers are");
  t.Field("touchText", &DeviceShowcase::touchText, "Label for the touches the global touch controller hands out");
  t.Field("audioText", &DeviceShowcase::audioText, "Label for the music and sound effect switches");
  t.Field("eventText", &DeviceShowcase::eventText, "Label for the device events received");
  t.Field("musicClip", &DeviceShowcase::musicClip, "Audio manager clip played as looping music");
  t.Field("effectClip", &DeviceShowcase::effectClip, "Audio manager clip the effect button plays");
  t.Method("ToggleMusic", &DeviceShowcase::ToggleMusic);
  t.Method("ToggleSoundFX", &DeviceShowcase::ToggleSoundFX);
  t.Method("PlayEffect", &DeviceShowcase::PlayEffect);
  t.Method("MeasureAgain", &DeviceShowcase::MeasureAgain);
  t.Method("NoteEvent", &DeviceShowcase::NoteEvent);
}};

// A fifth event pushes out the first.
constexpr std::size_t kKeptEvents = 4;

// Up to `decimals` decimals without trailing zeros: 9, 4.5, 1.778.
std::string Number(double value, int decimals = 3) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  std::string text = buffer;
  // Without this check a whole number printed with no decimals would lose its own zeros: "10"
  // would become "1".
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  // Small negative values round to a signed zero: -0.0004 prints as "-0.000", is trimmed to "-0"
  // and comes out as "0".
  return text == "-0" ? "0" : text;
}

std::string Pair(float x, float y) { return "(" + Number(x) + ", " + Number(y) + ")"; }

// Comparing first means a label is touched only when its text changes, though the callers build
// the text every frame. An empty label reference is skipped.
void Show(const engine::Ref<engine::UILabel>& label, const std::string& text) {
  if (label && label->text != text) label->SetText(text);
}

}  // namespace

void DeviceShowcase::OnFirstFrame() {
  Subscribe(true);
  if (GlobalTouchController* touch = GlobalTouchController::Instance.Get()) touch->EnableTouchController();
  if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlaySound(musicClip, true);
}

void DeviceShowcase::OnDestroy() { Subscribe(false); }

// Adds or removes all three touch callbacks together. Asking for the state already held does
// nothing, so callbacks are not added twice, and OnDestroy is harmless if subscribing never
// happened or the controller is already gone.
void DeviceShowcase::Subscribe(bool subscribe) {
  GlobalTouchController* touch = GlobalTouchController::Instance.Get();
  if (!touch || subscribe == subscribed_) return;
  // Bound once and kept in members, so that Remove is given the same callbacks that Add received.
  if (!down_) {
    down_ = TouchCallbackList::Callback::Bind(this, &DeviceShowcase::OnDown);
    held_ = TouchCallbackList::Callback::Bind(this, &DeviceShowcase::OnHeld);
    up_ = TouchCallbackList::Callback::Bind(this, &DeviceShowcase::OnUp);
  }
  subscribed_ = subscribe;
  if (subscribe) {
    touch->OnTouchDown.Add(down_);
    touch->OnTouch.Add(held_);
    touch->OnTouchUp.Add(up_);
  } else {
    touch->OnTouchDown.Remove(down_);
    touch->OnTouch.Remove(held_);
    touch->OnTouchUp.Remove(up_);
  }
}

void DeviceShowcase::OnDown(engine::Vec3 position, int index) {
  ++downs_;
  Touch("down", position, index);
  // Rounded to whole units, so a touch at (412.6, 80.2) is noted as "(413, 80)".
  NoteEvent("touch " + std::to_string(index) + " down at " + Pair(std::round(position.x), std::round(position.y)));
}

// Counted and listed but not noted as an event: with only four events kept, a few held calls would
// push out the downs and ups.
void DeviceShowcase::OnHeld(engine::Vec3 position, int index) {
  ++helds_;
  Touch("held", position, index);
}

void DeviceShowcase::OnUp(engine::Vec3 position, int index) {
  ++ups_;
  Touch("up", position, index);
  NoteEvent("touch " + std::to_string(index) + " up at " + Pair(std::round(position.x), std::round(position.y)));
}

// Collects the touches of one frame. The first call in a new frame clears the list and later calls
// add to it, so touches 0 and 1 in frame 120 give two lines, and a touch in frame 121 starts again
// with one.
void DeviceShowcase::Touch(const char* phase, engine::Vec3 position, int index) {
  const uint64_t frame = GetEngine().GetTime().FrameCount();
  if (frame != touchFrame_) {
    touchFrame_ = frame;
    frameTouches_.clear();
  }
  frameTouches_.push_back(std::to_string(index) + " " + phase + " " +
                          Pair(std::round(position.x), std::round(position.y)));
  // Copied after every touch, so the list outlives the frame and TouchState can still show it when
  // no new touch arrives.
  lastTouches_ = frameTouches_;
}

// Also registered as a method, so events from outside this class share the list with the touches
// noted here.
void DeviceShowcase::NoteEvent(std::string event) {
  events_.push_back(std::move(event));
  if (events_.size() > kKeptEvents) events_.erase(events_.begin());
}

void DeviceShowcase::ToggleMusic() {
  AudioManager* audio = AudioManager::Instance.Get();
  if (!audio) return;
  if (audio->IsMusicEnabled()) {
    audio->DisableMusic();
  } else {
    audio->EnableMusic();
    // Requested after EnableMusic so that the clip is asked for with music already switched on.
    audio->PlaySound(musicClip, true);
  }
}

void DeviceShowcase::ToggleSoundFX() {
  AudioManager* audio = AudioManager::Instance.Get();
  if (!audio) return;
  if (audio->IsSoundFXEnabled()) {
    audio->DisableSoundFX();
  } else {
    audio->EnableSoundFX();
  }
}

void DeviceShowcase::PlayEffect() {
  if (AudioManager* audio = AudioManager::Instance.Get()) audio->PlaySound(effectClip);
}

// The order matters: the profile is recalculated before the agents and versions run, so whatever
// they read from it is the new measurement. Without a profile none of them runs.
void DeviceShowcase::MeasureAgain() {
  DeviceInfoManager* profile = DeviceInfoManager::Instance.Get();
  if (!profile) return;
  profile->ReCalculateDeviceInfo();
  for (const engine::Ref<DevicePositionOptimizationAgent>& agent : positionAgents) {
    if (agent) agent->SetPositionOfAllObject();
  }
  if (scaleAgent) scaleAgent->OptimizeObjectScaling();
  if (versions) versions->EnableDeviceObjects();
}

void DeviceShowcase::OnLateUpdate() {
  Show(deviceText, DeviceState());
  Show(layoutText, LayoutState());
  Show(touchText, TouchState());
  Show(audioText, AudioState());
  std::string events;
  for (const std::string& e : events_) events += (events.empty() ? "" : "\n") + e;
  Show(eventText, events);
}

std::string DeviceShowcase::DeviceState() const {
  DeviceInfoManager* profile = DeviceInfoManager::Instance.Get();
  if (!profile) return "No device profile";
  const DeviceInfoManager& p = *profile;
  // Called before the overlay labels are read below, so that the text quotes them as refreshed in
  // this call.
  profile->RefreshOverlayLabels();
  const engine::Vec2Int screen = engine::Input::ScreenSizeOf(GetEngine());
  std::string text = "Screen " + Number(p.m_ScreenWidth) + " x " + Number(p.m_ScreenHeight) + " (" +
                     (p.IsPortraitMode() ? "portrait" : "landscape") + ")";
  // Compares the live screen size with the one stored in the profile. If 1080 x 1920 is stored and
  // the screen is now 1920 x 1080, the label adds "now 1920 x 1080: measure again" until the
  // stored size matches.
  if (screen.x != static_cast<int>(p.m_ScreenWidth) || screen.y != static_cast<int>(p.m_ScreenHeight)) {
    text += "   now " + std::to_string(screen.x) + " x " + std::to_string(screen.y) + ": measure again";
  }
  // Four decimals here instead of the usual three: 1.77778 reads 1.7778.
  text += "\nRatio " + Number(p.GetAspectRatioFactor(), 4) + "   class " +
          std::string(DeviceAspectClassName(p.GetDeviceClass())) + "   nominal " +
          Pair(p.GetAspectRatio().x, p.GetAspectRatio().y);
  text += "\nMultiplier " + Pair(p.m_ScreenSizeMultiplier.x, p.m_ScreenSizeMultiplier.y) + "   UI factor " +
          Number(p.GetUIPositionFactor());
  text += "\nOverlay \"" + std::string(p.FrameTimeLabel().Text()) + "\" at size " +
          Number(p.FrameTimeLabel().fontSize) + ", speed \"" + std::string(p.GameSpeedLabel().Text()) + "\"";
  return text;
}

std::string DeviceShowcase::LayoutState() const {
  DeviceInfoManager* profile = DeviceInfoManager::Instance.Get();
  std::string text;
  if (profile) {
    // The view fill and version are listed only behind a camera size. Without a profile or camera
    // the text starts empty and the first marker becomes its first line.
    if (const engine::Camera* camera = profile->MainCamera()) {
      text = "Camera size " + Number(camera->orthographicSize);
      if (viewFill) {
        const engine::Vec3 s = viewFill->LocalScale();
        text += "   view fill " + Pair(s.x, s.y);
      }
      if (versions) text += "   version " + std::to_string(versions->m_DeviceIndex);
    }
  }
  for (const engine::NodeRef& marker : markers) {
    const engine::SceneNode* node = marker.Get();
    // A marker whose node is gone is left out, and the others are still listed.
    if (!node) continue;
    const engine::Vec3 p = node->Position();
    text += (text.empty() ? "" : "\n") + node->Object().Name() + " " + Pair(p.x, p.y);
  }
  return text;
}

std::string DeviceShowcase::TouchState() const {
  std::string text = "Touches: down " + std::to_string(downs_) + ", held " + std::to_string(helds_) + ", up " +
                     std::to_string(ups_);
  // In a frame with touches their own list is shown; otherwise the last one stays, so the label
  // still reads "0 up" with its position after the finger has lifted.
  const bool current = touchFrame_ == GetEngine().GetTime().FrameCount();
  for (const std::string& t : current ? frameTouches_ : lastTouches_) text += "\n" + t;
  return text;
}

// Asks the manager each time instead of remembering the toggles, so a switch changed elsewhere
// shows up too.
std::string DeviceShowcase::AudioState() const {
  const AudioManager* audio = AudioManager::Instance.Get();
  if (!audio) return "No audio manager";
  return std::string("Music ") + (audio->IsMusicEnabled() ? "on" : "off") + "   effects " +
         (audio->IsSoundFXEnabled() ? "on" : "off");
}

}  // namespace com::orvane::gameplay::service
