/*
 * Walks the configured nodes, asks the device profile for the size matching each node's fraction
 * of the camera view, and applies it as a rectangle size or as a local scale. The profile supplies
 * the measured ratio, so it must have measured before this runs.
 */
#include "gameplay_service/DeviceScaleOptimizationAgent.h"

#include "engine/object/SceneNode.h"
#include "engine/object/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/UIRect.h"
#include "gameplay_service/DeviceLayoutView.h"

namespace com::orvane::gameplay::service {

namespace {

const engine::RegisterRecord<ScalableObject> kScalableObjectType{"ScalableObject", [](auto& t) {
  t.Field("scaleFactor", &ScalableObject::scaleFactor,
      "Size as a fraction of the main camera's view (1: the whole view)");
  t.Field("reference", &ScalableObject::reference,
      "The node sized: a UI element gets the size, any other node the local scale");
}};

const engine::RegisterComponent<DeviceScaleOptimizationAgent> kDeviceScaleOptimizationAgentType{
    "DeviceScaleOptimizationAgent", [](auto& t) {
      t.Field("scalableObject", &DeviceScaleOptimizationAgent::scalableObject,
          "The nodes sized on the first frame, each with its fraction of the view");
      t.Method("OptimizeObjectScaling", &DeviceScaleOptimizationAgent::OptimizeObjectScaling);
    }};

}  // namespace

void DeviceScaleOptimizationAgent::OptimizeObjectScaling() {
  // The camera is asked for up front: without one every size would come out as zero.
  const DeviceLayoutView view = DeviceLayoutView::Find("DeviceScaleOptimizationAgent", true);
  if (!view) return;
  for (const ScalableObject& entry : scalableObject) {
    engine::SceneNode* node = entry.reference.Get();
    if (!node) continue;
    // With camera size 5 on a 1080 x 1920 screen, a factor of 0.5 gives (2.81, 5, 1).
    const engine::Vec3 v = view.profile->GetScaledValueForSprite(entry.scaleFactor);
    if (engine::UIRect* rect = node->Object().GetComponent<engine::UIRect>()) {
      rect->SetSize({v.x, v.y});
    } else {
      // A scale equals a size in view units only for a node that is one unit wide and high under
      // unscaled parents.
      node->SetLocalScale(v);
    }
  }
}

}  // namespace com::orvane::gameplay::service
