#pragma once
// The window's overlay sink: components' overlay text and boxes drawn with Dear ImGui over the
// scene and the UI (ImGui's foreground list), in screen pixels from the top left.

#include "engine/window/Overlay.h"
#include "engine/window/WindowTouchSource.h"

struct ImFont;

namespace engine {

class ImGuiOverlaySink final : public OverlaySink {
 public:
  void SetFont(ImFont* font) { font_ = font; }
  void SetPixels(const WindowPixels& pixels) { pixels_ = pixels; }

  void DrawText(const OverlayRect& rect, std::string_view text, float fontSize, Color color,
                OverlayAlign align) override;
  void DrawBox(const OverlayRect& rect, Color color) override;

 private:
  float ScaleX() const;
  float ScaleY() const;

  WindowPixels pixels_;
  ImFont* font_ = nullptr;
};

}  // namespace engine
