/*
 * Turns positions in view units into world positions by scaling them with half the camera view's
 * width and height and adding the camera's position. Both placing methods get the profile and
 * camera through DeviceLayoutView and share HorizontalExtent; one walks the whole list, the other
 * uses the list only to check that a node belongs to it.
 */
#include "gameplay_service/DevicePositionOptimizationAgent.h"

#include "engine/reflect/TypeRegistry.h"
#include "gameplay_service/DeviceLayoutView.h"

namespace com::orvane::gameplay::service {

namespace {

const engine::RegisterRecord<PositionalObject> kPositionalObjectType{"PositionalObject", [](auto& t) {
  t.Field("reference", &PositionalObject::reference, "The node placed");
  t.Field("position", &PositionalObject::position,
      "Where, in view units: (-1, -1) the lower-left corner, (1, 1) the upper-right");
}};

const engine::RegisterComponent<DevicePositionOptimizationAgent> kDevicePositionOptimizationAgentType{
    "DevicePositionOptimizationAgent", [](auto& t) {
      t.Field("enableScaleWithAxis", &DevicePositionOptimizationAgent::enableScaleWithAxis,
          "Scale the view's extent by scaledWithAxis before placing");
      t.Field("scaledWithAxis", &DevicePositionOptimizationAgent::scaledWithAxis,
          "Factors on the view's half width (x) and half height (y), with enableScaleWithAxis");
      t.Field("positionalObject", &DevicePositionOptimizationAgent::positionalObject,
          "The nodes placed on the first frame, each at its view position");
      t.Method("SetPositionOfAllObject", &DevicePositionOptimizationAgent::SetPositionOfAllObject);
    }};

constexpr const char* kWho = "DevicePositionOptimizationAgent";

// Half the view's width: o x r in landscape, o / r in portrait.
float HorizontalExtent(const DeviceInfoManager& profile, float orthographicSize) {
  const float r = profile.m_AspectRatioFactor;
  if (profile.m_ScreenWidth > profile.m_ScreenHeight) return orthographicSize * r;
  // The ratio is long side over short side, so portrait divides by it. A ratio of 0, from a screen
  // without pixels, gives no width, and nodes then line up on the camera's x.
  return r > 0.0f ? orthographicSize / r : 0.0f;
}

}  // namespace

void DevicePositionOptimizationAgent::SetPositionOfAllObject() {
  const DeviceLayoutView view = DeviceLayoutView::Find(kWho, true);
  if (!view) return;
  const float o = view.camera->orthographicSize;
  const engine::Vec3 c = view.camera->Node().Position();
  float ex = HorizontalExtent(*view.profile, o);
  // orthographicSize already is half the view's height, so it needs no ratio.
  float ey = o;
  if (enableScaleWithAxis) {
    ex *= scaledWithAxis.x;
    ey = o * scaledWithAxis.y;
  }
  for (const PositionalObject& entry : positionalObject) {
    if (engine::SceneNode* node = entry.reference.Get()) {
      // With size 5 on a 1080 x 1920 screen, ex is 2.81 and ey 5, so (1, -1) lands 2.81 right of
      // and 5 below the camera's centre. z becomes 0 whatever the camera's depth.
      node->SetPosition({c.x + entry.position.x * ex, c.y + entry.position.y * ey, 0.0f});
    }
  }
}

void DevicePositionOptimizationAgent::SetPositionOfObject(engine::SceneNode* reference, UnitVector2D position) {
  if (!reference) return;
  const PositionalObject* found = nullptr;
  for (const PositionalObject& entry : positionalObject) {
    if (entry.reference.Get() == reference) {
      found = &entry;
      break;
    }
  }
  // Tested before the view is looked up, so an unlisted node is ignored without a warning about a
  // missing profile or camera.
  if (!found) return;
  const DeviceLayoutView view = DeviceLayoutView::Find(kWho, true);
  if (!view) return;
  const float o = view.camera->orthographicSize;
  const engine::Vec3 c = view.camera->Node().Position();
  const float ex = HorizontalExtent(*view.profile, o);
  reference->SetPosition({c.x + position.x * ex, c.y + position.y * o, 0.0f});
}

}  // namespace com::orvane::gameplay::service
