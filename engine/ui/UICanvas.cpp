/*
 * Works out how large a layout pixel is on the current screen and builds the root layout that
 * UIRect places children in. Both are computed afresh on each call, so a changed screen size needs
 * no notification. The canvas is listed with UiSystem only between OnEnable and OnDisable.
 */
#include "engine/ui/UICanvas.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/math/MathUtil.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/UiSequence.h"
#include "engine/ui/UiSystem.h"

namespace engine {

const RegisterComponent<UICanvas> kUICanvasType{"UICanvas", [](auto& t) {
  t.Field("sortOrder", &UICanvas::sortOrder);
  t.Field("referenceResolution", &UICanvas::referenceResolution);
  t.Field("matchHeight", &UICanvas::matchHeight);
}};

float UICanvas::ScaleFactor() const {
  // An unset, negative or NaN reference size means no scaling, and the logarithms below never
  // divide by it.
  if (!(referenceResolution.x > 0.0f) || !(referenceResolution.y > 0.0f)) return 1.0f;
  const Vec2Int screen = Input::ScreenSizeOf(GetEngine());
  const float byWidth = std::log2(static_cast<float>(screen.x) / referenceResolution.x);
  const float byHeight = std::log2(static_cast<float>(screen.y) / referenceResolution.y);
  // Blending the logarithms makes opposite ratios cancel: 2 by width and 0.5 by height at
  // matchHeight 0.5 give 1, where a plain average would give 1.25.
  return std::exp2(math::LerpUnclamped(byWidth, byHeight, math::Clamp01(matchHeight)));
}

UILayout UICanvas::RootLayout(Vec2 pivot) const {
  const UILayout screen = UILayout::Screen(GetEngine());
  const float s = ScaleFactor();
  UILayout l;
  // Size is in layout pixels but pivotScreen in screen pixels: a 1920 x 1080 screen at scale 2 is
  // laid out as 960 x 540.
  l.size = screen.size / s;
  l.scale = {s, s};
  l.pivot = pivot;
  l.pivotScreen = {screen.size.x * pivot.x, screen.size.y * pivot.y};
  return l;
}

// Taken here and not in OnEnable, so switching a canvas off and on keeps its place among those of
// equal sortOrder.
void UICanvas::OnCreate() { sequence_ = NextUiSequence(); }

void UICanvas::OnEnable() {
  if (UiSystem* ui = GetEngine().Service<UiSystem>()) ui->AddCanvas(*this);
}

void UICanvas::OnDisable() {
  if (UiSystem* ui = GetEngine().Service<UiSystem>()) ui->RemoveCanvas(*this);
}

}  // namespace engine
