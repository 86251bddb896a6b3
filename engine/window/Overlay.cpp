/*
 * Forwards overlay calls to the attached sink and drops them when there is none. Empty text is
 * dropped too, so a sink never receives it from here.
 */
#include "engine/window/Overlay.h"

#include <memory>

#include "engine/core/Engine.h"

namespace engine {

Overlay& Overlay::Of(Engine& engine) {
  if (Overlay* existing = engine.Service<Overlay>()) return *existing;
  return engine.InstallService(std::make_unique<Overlay>());
}

void Overlay::Text(float x, float y, std::string_view text, Color color, float fontSize) {
  if (!sink_ || text.empty()) return;
  // The zero-sized rectangle is only an anchor, which upper-left alignment leaves unshifted.
  sink_->DrawText({x, y, 0.0f, 0.0f}, text, fontSize, color, OverlayAlign::UpperLeft);
}

void Overlay::Label(const OverlayRect& rect, std::string_view text, float fontSize, Color color, OverlayAlign align) {
  if (!sink_ || text.empty()) return;
  sink_->DrawText(rect, text, fontSize, color, align);
}

void Overlay::Box(const OverlayRect& rect, Color color) {
  if (sink_) sink_->DrawBox(rect, color);
}

}  // namespace engine
