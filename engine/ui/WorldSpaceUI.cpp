/*
 * Projects a world point onto the screen and offers the result as the root layout for the
 * element's children. Refresh does the work, on enabling, in each late update and again before
 * drawing; IsShown and RootLayout only read what it stored.
 */
#include "engine/ui/WorldSpaceUI.h"

#include "engine/camera/Camera.h"
#include "engine/core/Engine.h"
#include "engine/object/SceneNode.h"
#include "engine/object/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/ReferenceScale.h"
#include "engine/ui/UiSequence.h"
#include "engine/ui/UiSystem.h"

namespace engine {

const RegisterComponent<WorldSpaceUI> kWorldSpaceUIType{"WorldSpaceUI", [](auto& t) {
  t.Field("target", &WorldSpaceUI::target, "The node floated over (empty: this node)");
  t.Field("offset", &WorldSpaceUI::offset, "Added to the target's position, world units");
  t.Field("camera", &WorldSpaceUI::camera, "Camera projecting the point (empty: the main camera)");
  t.Field("referenceDistance", &WorldSpaceUI::referenceDistance,
      "Above 0: the element has its size at this depth and shrinks farther away");
  t.Field("referenceResolution", &WorldSpaceUI::referenceResolution,
      "Screen size its pixels are made for (0 x 0: screen pixels)");
  t.Field("matchHeight", &WorldSpaceUI::matchHeight,
      "Scale by the width's ratio (0), the height's (1), or a blend, as a canvas does");
  t.Field("scaleWithNode", &WorldSpaceUI::scaleWithNode, "Its size also follows its own node's world scale (x and y)");
}};

// Taken at creation rather than on enabling, so switching the element off and on keeps its place
// among others of equal depth.
void WorldSpaceUI::OnCreate() { sequence_ = NextUiSequence(); }

void WorldSpaceUI::OnEnable() {
  // Comes before joining the list, so the element already has a point and depth when it is first
  // laid out.
  Refresh();
  if (UiSystem* ui = GetEngine().Service<UiSystem>()) ui->AddWorldSpace(*this);
}

void WorldSpaceUI::OnDisable() {
  if (UiSystem* ui = GetEngine().Service<UiSystem>()) ui->RemoveWorldSpace(*this);
}

void WorldSpaceUI::Refresh() {
  const Camera* cam = camera.Get();
  // A camera that is set but disabled also falls back to the main one.
  if (!cam || !cam->IsActiveAndEnabled()) cam = Camera::Main(GetEngine());
  // With no camera the element is hidden; its screen point and scale keep their last values.
  if (!cam) {
    inFront_ = false;
    depth_ = 0.0f;
    return;
  }
  const SceneNode* t = target.Get();
  const Vec3 world = (t ? t->Position() : Node().Position()) + offset;
  const Vec3 s = cam->WorldToScreenPoint(world);
  screenPoint_ = {s.x, s.y};
  depth_ = s.z;
  // Must be set before the scale, which divides by the depth only when this is true. With
  // referenceDistance 10, depth 20 gives a factor of 0.5 and depth 5 gives 2.
  inFront_ = s.z > cam->nearClipPlane;
  // Depth and screen size scale both axes alike; the node may scale them apart.
  const float uniform = (referenceDistance > 0.0f && inFront_ ? referenceDistance / s.z : 1.0f) *
                        ReferenceScale(GetEngine(), referenceResolution, matchHeight);
  scale_ = {uniform, uniform};
  if (scaleWithNode) {
    const Vec3 own = Node().LossyScale();
    // A uniform scale of 0.5 on a node scaled 2 by 1 gives 1 by 0.5.
    scale_ = {uniform * own.x, uniform * own.y};
  }
}

bool WorldSpaceUI::IsShown() const { return inFront_ && IsActiveAndEnabled(); }

UILayout WorldSpaceUI::RootLayout(const UIRect* rect) const {
  UILayout l;
  l.pivotScreen = screenPoint_;
  l.scale = scale_;
  l.nodesFollow = false;
  l.worldSpace = true;
  l.shown = IsShown();
  // Without a rectangle, size and pivot keep UILayout's defaults and children are placed from the
  // projected point.
  if (rect) {
    l.size = rect->sizeDelta;
    l.pivot = rect->pivot;
  }
  return l;
}

}  // namespace engine
