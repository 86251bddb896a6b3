#pragma once
// The engine's input service: this frame's touches, the primary pointer that follows the first
// finger, per-frame pointer axes and the screen size. Installed once per engine; it reads its
// touch source in the read-input phase, before any component's first-frame or every-frame hook,
// so every component sees the same touches all frame. Nothing consumes a touch: UI hit-testing
// (UiSystem) reads the same list.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchSource.h"
#include "engine/math/Vec2.h"

namespace engine {

class Engine;

class Input final : public EngineSystem {
 public:
  static constexpr int kDefaultScreenWidth = 1080;
  static constexpr int kDefaultScreenHeight = 2400;
  // "Mouse X" / "Mouse Y" are the pointer's movement this frame in pixels times this scale.
  static constexpr float kDefaultPointerAxisScale = 0.1f;

  explicit Input(Engine& engine);

  // The engine's Input, installed and joined to the frame on first use.
  static Input& Install(Engine& engine);
  // The screen size the engine's Input reports, or the default when none is installed.
  static Vec2Int ScreenSizeOf(const Engine& engine);

  // Where touches come from. Not owned; null means no touches.
  void SetSource(TouchSource* source);
  // A source owned by this Input, replacing the current one.
  template <class S, class... A>
  S& UseSource(A&&... args) {
    auto s = std::make_unique<S>(std::forward<A>(args)...);
    S& ref = *s;
    ownedSource_ = std::move(s);
    source_ = &ref;
    return ref;
  }
  TouchSource* Source() const { return source_; }

  void ReadInput() override;

  // This frame's touches in the platform's order (the earliest finger first).
  const std::vector<Touch>& Touches() const { return touches_; }
  int TouchCount() const { return static_cast<int>(touches_.size()); }
  // The touch at position i of this frame's list; out of range logs an error and gives a
  // default touch.
  const Touch& GetTouch(int i) const;

  // The primary pointer is the finger that went down while no pointer was held; it stays primary
  // until it lifts, whatever other fingers do (a second finger is never the pointer).
  bool PointerHeld() const { return pointerHeld_; }
  bool PointerPressedThisFrame() const { return pointerPressed_; }
  bool PointerReleasedThisFrame() const { return pointerReleased_; }
  // Last known position of the pointer (kept after release).
  Vec2 PointerPosition() const { return pointerPosition_; }
  // The pointer's movement this frame in pixels (zero on the frame it goes down).
  Vec2 PointerDelta() const { return pointerDelta_; }
  // The primary finger's id, or -1 when the pointer is up.
  int PointerFinger() const { return pointerFinger_; }

  // "Mouse X" and "Mouse Y": PointerDelta() times PointerAxisScale(). Another name logs an error
  // once and reads 0.
  float GetAxis(std::string_view name) const;
  float PointerAxisScale() const { return pointerAxisScale_; }
  void SetPointerAxisScale(float scale) { pointerAxisScale_ = scale; }

  int ScreenWidth() const { return screenWidth_; }
  int ScreenHeight() const { return screenHeight_; }
  // The runner's --screen size, and a window resize later. Sizes below 1 pixel are refused.
  void SetScreenSize(int width, int height);

 private:
  void UpdatePointer();

  Engine* engine_;
  TouchSource* source_ = nullptr;
  std::unique_ptr<TouchSource> ownedSource_;
  std::vector<Touch> touches_;
  std::vector<Touch> previous_;
  bool pointerHeld_ = false;
  bool pointerPressed_ = false;
  bool pointerReleased_ = false;
  Vec2 pointerPosition_;
  Vec2 pointerDelta_;
  int pointerFinger_ = -1;
  float pointerAxisScale_ = kDefaultPointerAxisScale;
  int screenWidth_ = kDefaultScreenWidth;
  int screenHeight_ = kDefaultScreenHeight;
  mutable std::vector<std::string> unknownAxes_;
};

}  // namespace engine
