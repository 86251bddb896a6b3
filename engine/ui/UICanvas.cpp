/*
 * Makes the screen a root layout in reference pixels, and keeps the canvas listed with UiSystem
 * from OnEnable to OnDisable.
 */
#include "engine/ui/UICanvas.h"

#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/ReferenceScale.h"
#include "engine/ui/UiSequence.h"
#include "engine/ui/UiSystem.h"

namespace engine {

const RegisterComponent<UICanvas> kUICanvasType{"UICanvas", [](auto& t) {
  t.Field("sortOrder", &UICanvas::sortOrder,
      "Canvases draw in increasing order; a higher one is on top and takes a touch first");
  t.Field("referenceResolution", &UICanvas::referenceResolution,
      "Screen size the layout is made for, in pixels (0 x 0: layout in screen pixels)");
  t.Field("matchHeight", &UICanvas::matchHeight,
      "Scale by the width's ratio (0), the height's (1), or a blend in between");
}};

float UICanvas::ScaleFactor() const { return ReferenceScale(GetEngine(), referenceResolution, matchHeight); }

UILayout UICanvas::RootLayout(Vec2 pivot) const {
  const UILayout screen = UILayout::Screen(GetEngine());
  const float s = ScaleFactor();
  UILayout l;
  // Rect() multiplies the scale back in: a 1080 x 1920 screen at s = 1.5 is 720 x 1280 layout
  // pixels and is still covered fully.
  l.size = screen.size / s;
  l.scale = {s, s};
  l.pivot = pivot;
  l.pivotScreen = {screen.size.x * pivot.x, screen.size.y * pivot.y};
  return l;
}

// Taken once at creation, so switching a canvas off and on does not change its place among equals
// in sortOrder.
void UICanvas::OnCreate() { sequence_ = NextUiSequence(); }

void UICanvas::OnEnable() {
  if (UiSystem* ui = GetEngine().Service<UiSystem>()) ui->AddCanvas(*this);
}

void UICanvas::OnDisable() {
  if (UiSystem* ui = GetEngine().Service<UiSystem>()) ui->RemoveCanvas(*this);
}

}  // namespace engine
