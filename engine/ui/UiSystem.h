#pragma once
// The UI of one engine. In the read-input phase (after Input) it lays the screen-space elements out
// on the current screen, hit-tests each touch that begins against the elements that take touches
// (the topmost first) and delivers the touch to them: OnPointerDown, OnDrag and OnPointerUp to the
// PointerHandlers of the element hit or its nearest ancestor that has one, and a click to the
// element's button when the touch ends on that same button. In the draw phase it places the
// world-space elements and lists everything to draw, in order, for the window's renderer. Both
// phases go down one item list (UiItemList), which walks the UI's trees only when they change.
//
// What takes touches: a screen-space element (under a UICanvas) whose object has a raycast-target
// graphic, a button or a PointerHandler. A graphic with raycastTarget off lets touches through.

#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/input/Touch.h"
#include "engine/math/Vec2.h"
#include "engine/object/Handle.h"
#include "engine/ui/PixelRect.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UiDrawItem.h"
#include "engine/ui/UiItemList.h"

namespace engine {

class Engine;
class SceneObject;
class UICanvas;
class UIButton;
class WorldSpaceUI;

class UiSystem final : public EngineSystem {
 public:
  explicit UiSystem(Engine& engine);

  // The engine's UiSystem, installed (after Input, which it installs too) and joined to the frame
  // on first use. Canvases and world-space elements already enabled are taken in.
  static UiSystem& Install(Engine& engine);

  void ReadInput() override;
  void Draw() override;

  // As of the last read-input or draw phase (or Refresh).
  const std::vector<UiDrawItem>& DrawList() const { return list_.Drawn(); }
  const UiItemList& Items() const { return list_; }
  // Lays out and lists again now.
  void Refresh();

  // The topmost element that takes touches at a screen point, or null.
  SceneObject* HitTest(Vec2 screenPoint) const { return list_.HitTest(screenPoint); }
  bool IsOverUi(Vec2 screenPoint) const { return HitTest(screenPoint) != nullptr; }
  // The finger's touch began on an element that takes touches and has not ended.
  bool IsFingerOnUi(int fingerId) const;

  void AddCanvas(UICanvas& canvas) { list_.AddCanvas(canvas); }
  void RemoveCanvas(UICanvas& canvas) { list_.RemoveCanvas(canvas); }
  void AddWorldSpace(WorldSpaceUI& element) { list_.AddWorldSpace(element); }
  void RemoveWorldSpace(WorldSpaceUI& element) { list_.RemoveWorldSpace(element); }

  void WatchedObjectChanged(SceneObject&) override { list_.MarkChanged(); }
  void WatchedComponentRemoved(Component& component) override { list_.Forget(component); }
  void ObjectDestroyed(SceneObject& object) override;

 private:
  struct Press {
    int finger;
    Ref<SceneObject> handlerObject;  // receives down, drag and up
    Ref<UIButton> button;            // clicks if the touch ends on it
    Vec2 pressPosition;
    bool seen;
  };

  void HandleTouches();
  void EndPress(size_t index, const Touch* touch);
  enum class PointerCall { Down, Drag, Up };
  void Deliver(SceneObject& object, PointerCall call, const struct PointerEvent& e);
  static SceneObject* HandlerObjectFor(SceneObject* hit);
  static UIButton* ButtonFor(SceneObject* hit);

  Engine* engine_;
  UiItemList list_;
  std::vector<Press> presses_;
};

}  // namespace engine
