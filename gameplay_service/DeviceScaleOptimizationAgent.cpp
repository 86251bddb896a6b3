#include "gameplay_service/DeviceScaleOptimizationAgent.h"

#include "engine/object/SceneNode.h"
#include "engine/object/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/UIRect.h"
#include "gameplay_service/DeviceLayoutView.h"

namespace com::orvane::gameplay::service {

namespace {

const engine::RegisterRecord<ScalableObject> kScalableObjectType{"ScalableObject", [](auto& t) {
  t.Field("scaleFactor", &ScalableObject::scaleFactor);
  t.Field("reference", &ScalableObject::reference);
}};

const engine::RegisterComponent<DeviceScaleOptimizationAgent> kDeviceScaleOptimizationAgentType{
    "DeviceScaleOptimizationAgent", [](auto& t) {
      t.Field("scalableObject", &DeviceScaleOptimizationAgent::scalableObject);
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
    const engine::Vec3 v = view.profile->GetScaledValueForSprite(entry.scaleFactor);
    if (engine::UIRect* rect = node->Object().GetComponent<engine::UIRect>()) {
      rect->SetSize({v.x, v.y});
    } else {
      node->SetLocalScale(v);
    }
  }
}

}  // namespace com::orvane::gameplay::service
