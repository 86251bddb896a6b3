#pragma once
// The device showcase: writes the device profile's class and factors, where the layout agents put
// their markers, the touches the global touch controller hands out, and the audio switches into
// labels, and drives the music and effects from on-screen buttons. "Measure again" takes a new
// screen size (a resized window) through the profile and the layout.

#include <string>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/object/NodeRef.h"
#include "engine/ui/UILabel.h"
#include "gameplay_service/DevicePositionOptimizationAgent.h"
#include "gameplay_service/DeviceScaleOptimizationAgent.h"
#include "gameplay_service/DifferentDeviceEvent.h"
#include "gameplay_service/TouchCallbackList.h"

namespace com::orvane::gameplay::service {

class DeviceShowcase final : public engine::ComponentOf<DeviceShowcase> {
 public:
  // Editor values.
  std::vector<engine::Ref<DevicePositionOptimizationAgent>> positionAgents;
  engine::Ref<DeviceScaleOptimizationAgent> scaleAgent;
  engine::Ref<DifferentDeviceEvent> versions;
  // Nodes whose world position the layout label lists, by name.
  std::vector<engine::NodeRef> markers;
  engine::NodeRef viewFill;  // a node the scale agent sizes to the whole view
  engine::Ref<engine::UILabel> deviceText;
  engine::Ref<engine::UILabel> layoutText;
  engine::Ref<engine::UILabel> touchText;
  engine::Ref<engine::UILabel> audioText;
  engine::Ref<engine::UILabel> eventText;
  std::string musicClip = "Music";
  std::string effectClip = "Punch";

  void ToggleMusic();
  void ToggleSoundFX();
  void PlayEffect();
  void MeasureAgain();
  // Bound from the profile's and the versions' event lists.
  void NoteEvent(std::string event);

  // What the touch lists delivered: counts by list, and the touches of the last frame that had any.
  int Downs() const { return downs_; }
  int Helds() const { return helds_; }
  int Ups() const { return ups_; }
  const std::vector<std::string>& Events() const { return events_; }

  void OnFirstFrame() override;
  void OnLateUpdate() override;
  void OnDestroy() override;

 private:
  void OnDown(engine::Vec3 position, int index);
  void OnHeld(engine::Vec3 position, int index);
  void OnUp(engine::Vec3 position, int index);
  void Touch(const char* phase, engine::Vec3 position, int index);
  void Subscribe(bool subscribe);

  std::string DeviceState() const;
  std::string LayoutState() const;
  std::string TouchState() const;
  std::string AudioState() const;

  TouchCallbackList::Callback down_;
  TouchCallbackList::Callback held_;
  TouchCallbackList::Callback up_;
  bool subscribed_ = false;
  int downs_ = 0;
  int helds_ = 0;
  int ups_ = 0;
  uint64_t touchFrame_ = 0;
  std::vector<std::string> frameTouches_;  // "0 down (540, 960)", of frame touchFrame_
  std::vector<std::string> lastTouches_;   // the last frame with touches
  std::vector<std::string> events_;
};

}  // namespace com::orvane::gameplay::service
