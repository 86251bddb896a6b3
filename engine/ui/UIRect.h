#pragma once
// The rectangle of a UI element, laid out in its parent's rectangle: the nearest ancestor UIRect,
// else its UICanvas (the screen, maybe scaled from a reference resolution), else the screen. Anchors are fractions of the parent; the
// pivot is a fraction of this rectangle; `anchoredPosition` places the pivot relative to the anchor
// point, `sizeDelta` is the size beyond the anchors' span (the whole size when both anchors meet).
//
// On the screen, the element's node is the pivot: its world position is the pivot's screen
// position in pixels (origin bottom-left; z is left as it is), and the node's scale scales the
// element and its children about it. Reading the rectangle brings the node up to date, and a node
// moved by code (a dragged element, a crosshair) moves the element: the move is taken into
// `anchoredPosition` (a clone of a template is placed by its anchored position: move it after
// cloning). Under a WorldSpaceUI the rectangles follow that element's screen point and
// the nodes stay where they are in the world.

#include <cstdint>

#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/object/Component.h"
#include "engine/ui/PixelRect.h"

namespace engine {

class Engine;
class SceneObject;
class UICanvas;
class WorldSpaceUI;

// Where a rectangle sits on the screen: its pivot's screen position, its size before scaling, its
// scale, and whether its nodes follow it.
struct UILayout {
  Vec2 pivotScreen;
  Vec2 size;
  Vec2 scale{1.0f, 1.0f};
  Vec2 pivot;
  bool nodesFollow = true;  // screen space: the node is the pivot
  bool worldSpace = false;
  bool shown = true;  // false under a world-space element behind the camera

  PixelRect Rect() const;
  static UILayout Screen(const Engine& engine);
};

class UIRect final : public ComponentOf<UIRect> {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100.0f, 100.0f};

  // The object's UIRect, added when it has none.
  static UIRect& Of(SceneObject& object);

  PixelRect ScreenRect() const { return Layout().Rect(); }
  bool Contains(Vec2 screenPoint) const { return ScreenRect().Contains(screenPoint); }
  // Size in layout pixels, before the nodes' scale.
  Vec2 Size() const { return Layout().size; }
  // Sets sizeDelta so that the size under the current parent is `size`.
  void SetSize(Vec2 size);
  Vec2 AnchoredPosition() const;
  void SetAnchoredPosition(Vec2 position);
  // Anchors, pivot, position and size in one go (a corner-anchored or stretched element).
  void Set(Vec2 anchorMinValue, Vec2 anchorMaxValue, Vec2 pivotValue, Vec2 anchoredPositionValue, Vec2 sizeDeltaValue);

  // Under a world-space element, and whether that element is in front of the camera.
  bool IsWorldSpace() const { return Layout().worldSpace; }
  bool IsShown() const;

  // The layout under the nearest ancestor rectangle, or under `parent` when the caller has it.
  UILayout Layout() const;
  UILayout LayoutIn(const UILayout& parent) const;
  // The same for a caller that knows the world-space element and the canvas on this object, if
  // any (the UI's list, which looks them up only when its objects change).
  UILayout LayoutIn(const UILayout& parent, const WorldSpaceUI* worldSpace, const UICanvas* canvas) const;
  // The layout children of `object` are placed in (a rectangle, a world-space element, a canvas,
  // or the screen above them).
  static UILayout ParentLayoutOf(const SceneObject& object);

  void OnCreate() override { (void)Layout(); }

 private:
  // Takes a move of the node by code into anchoredPosition, then puts the node on the pivot.
  void FollowNode(const UILayout& parent, Vec2 anchorOffset) const;

  // The node's local position as this rectangle last wrote it.
  mutable Vec3 writtenLocal_;
  mutable bool placed_ = false;
  // What the last placing of the node started from: placing it again from the same bits gives
  // the same bits, so it is skipped while they hold.
  mutable Vec2 placedPivot_;
  mutable uint64_t placedAt_ = 0;  // the node change count right after it
  mutable bool placedSettled_ = false;  // it left the node's local position as it found it
};

}  // namespace engine
