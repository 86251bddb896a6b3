#pragma once
// Places nodes at positions in screen units of the main camera's orthographic view: (-1, -1) is
// the view's lower-left corner, (1, 1) its upper-right, (0, 0) the camera's centre. Runs on the
// first frame; the device profile must have measured by then.

#include <vector>

#include "engine/math/Vec2.h"
#include "engine/object/Component.h"
#include "engine/object/SceneNode.h"
#include "gameplay_service/PositionalObject.h"

namespace com::orvane::gameplay::service {

class DevicePositionOptimizationAgent final : public engine::ComponentOf<DevicePositionOptimizationAgent> {
 public:
  // Editor values.
  bool enableScaleWithAxis = false;
  engine::Vec2 scaledWithAxis{1.0f, 1.0f};
  std::vector<PositionalObject> positionalObject;

  void SetPositionOfAllObject();
  // Moves one listed node to `position`, leaving its entry as it is; `scaledWithAxis` does not
  // apply. A node that is not listed stays where it is.
  void SetPositionOfObject(engine::SceneNode* reference, UnitVector2D position);

  void OnFirstFrame() override { SetPositionOfAllObject(); }
};

}  // namespace com::orvane::gameplay::service
