#pragma once
// The immediate-mode overlay as components see it, from their OnOverlay hook: text and boxes in
// screen pixels with the origin at the TOP left and y down, as immediate-mode overlays lay out
// (unlike the UI's rectangles, whose origin is the bottom left). A window attaches a sink that
// draws; headless there is none and every call does nothing, so components need not know which
// run they are in. Tests attach a recording sink.
//
//   void OnOverlay() override {
//     engine::Overlay::Of(GetEngine()).Label({0, 0, w, h}, text, h, engine::Color::Green());
//   }

#include <string_view>

#include "engine/math/Color.h"

namespace engine {

class Engine;

struct OverlayRect {
  float x = 0.0f;  // left edge, pixels from the left
  float y = 0.0f;  // top edge, pixels from the top
  float width = 0.0f;
  float height = 0.0f;
};

enum class OverlayAlign { UpperLeft, UpperCenter, MiddleCenter };

class OverlaySink {
 public:
  virtual ~OverlaySink() = default;
  virtual void DrawText(const OverlayRect& rect, std::string_view text, float fontSize, Color color,
                        OverlayAlign align) = 0;
  virtual void DrawBox(const OverlayRect& rect, Color color) = 0;
};

class Overlay {
 public:
  static constexpr float kDefaultFontSize = 18.0f;

  // The engine's overlay, installed on first use (with no sink: it draws nothing).
  static Overlay& Of(Engine& engine);

  // Text with its top-left corner at (x, y).
  void Text(float x, float y, std::string_view text, Color color = Color::White(), float fontSize = kDefaultFontSize);
  // Text placed in a rectangle.
  void Label(const OverlayRect& rect, std::string_view text, float fontSize, Color color,
             OverlayAlign align = OverlayAlign::UpperLeft);
  void Box(const OverlayRect& rect, Color color);

  // Whether anything is drawn (a window is showing the overlay).
  bool IsDrawing() const { return sink_ != nullptr; }
  // Not owned; null detaches.
  void SetSink(OverlaySink* sink) { sink_ = sink; }
  OverlaySink* Sink() const { return sink_; }

 private:
  OverlaySink* sink_ = nullptr;
};

}  // namespace engine
