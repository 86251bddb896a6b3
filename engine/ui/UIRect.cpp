/*
 * Turns anchors, pivot, offset and size into a screen rectangle by finding the parent's layout, up
 * to the root if need be, and placing this one in it. Reading a layout is not passive: in screen
 * space it also moves the scene node to the pivot and takes in moves that code made to the node.
 * The position setters depend on this, calling Layout() before a change to absorb a pending move
 * and after it to put the node in place.
 */
#include "engine/ui/UIRect.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/object/SceneNode.h"
#include "engine/object/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/WorldSpaceUI.h"

namespace engine {
namespace {

Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
// A parent scaled to 0 yields no move, where infinity or NaN would stay in anchoredPosition.
float SafeDiv(float a, float b) { return b != 0.0f ? a / b : 0.0f; }

}  // namespace

const RegisterComponent<UIRect> kUIRectType{"UIRect", [](auto& t) {
  t.Field("anchorMin", &UIRect::anchorMin, "Lower-left anchor as a fraction of the parent's rectangle");
  t.Field("anchorMax", &UIRect::anchorMax, "Upper-right anchor as a fraction of the parent's rectangle");
  t.Field("pivot", &UIRect::pivot, "Point the element is placed and scaled by, as a fraction of its rectangle");
  t.Field("anchoredPosition", &UIRect::anchoredPosition, "Pivot's offset from the anchor point, layout pixels");
  t.Field("sizeDelta", &UIRect::sizeDelta,
      "Size beyond the anchors' span, layout pixels (the whole size when the anchors meet)");
}};

PixelRect UILayout::Rect() const {
  const Vec2 s = Mul(size, scale);
  PixelRect r;
  // Size 100 x 50 at scale 2 with a centred pivot at (300, 200) spans (200, 150) to (400, 250).
  r.min = pivotScreen - Mul(s, pivot);
  r.max = r.min + s;
  // A negative scale mirrors the element; its rectangle is still the same area.
  if (r.min.x > r.max.x) std::swap(r.min.x, r.max.x);
  if (r.min.y > r.max.y) std::swap(r.min.y, r.max.y);
  return r;
}

UILayout UILayout::Screen(const Engine& engine) {
  const Vec2Int s = Input::ScreenSizeOf(engine);
  // pivot and pivotScreen stay 0, which is the bottom-left corner.
  UILayout l;
  l.size = {static_cast<float>(s.x), static_cast<float>(s.y)};
  return l;
}

UIRect& UIRect::Of(SceneObject& object) {
  if (UIRect* r = object.GetComponent<UIRect>()) return *r;
  return object.AddComponent<UIRect>();
}

// Starts at `object` itself, so callers pass the parent. UIRect is asked first because its
// Layout() already handles a world-space element or canvas on the same object; ancestors with none
// of the three are passed over.
UILayout UIRect::ParentLayoutOf(const SceneObject& object) {
  for (const SceneNode* n = &object.Node(); n; n = n->Parent()) {
    const SceneObject& o = n->Object();
    if (const UIRect* r = o.GetComponent<UIRect>()) return r->Layout();
    if (const WorldSpaceUI* w = o.GetComponent<WorldSpaceUI>()) return w->RootLayout(nullptr);
    if (const UICanvas* c = o.GetComponent<UICanvas>()) return c->RootLayout();
  }
  return UILayout::Screen(object.GetEngine());
}

UILayout UIRect::Layout() const {
  const SceneNode* parent = Node().Parent();
  return LayoutIn(parent ? ParentLayoutOf(parent->Object()) : UILayout::Screen(GetEngine()));
}

UILayout UIRect::LayoutIn(const UILayout& parent) const {
  const SceneObject& o = Object();
  if (const WorldSpaceUI* w = o.GetComponent<WorldSpaceUI>()) return w->RootLayout(this);
  return LayoutIn(parent, nullptr, o.GetComponent<UICanvas>());
}

UILayout UIRect::LayoutIn(const UILayout& parent, const WorldSpaceUI* worldSpace, const UICanvas* canvas) const {
  if (worldSpace) return worldSpace->RootLayout(this);

  UILayout l;
  l.pivot = pivot;
  if (canvas) {
    // A canvas covers the screen whatever its anchors say.
    l = canvas->RootLayout(pivot);
    const Vec3 p = Node().Position();
    // Recording the local position after the write keeps this placement from being read later as a
    // move by code.
    Node().SetPosition({l.pivotScreen.x, l.pivotScreen.y, p.z});
    writtenLocal_ = Node().LocalPosition();
    placed_ = true;
    return l;
  }

  // In a parent 400 wide, anchors 0 to 1 with sizeDelta -20 give a width of 380; anchors that meet
  // give a span of 0, leaving sizeDelta alone.
  const Vec2 span = anchorMax - anchorMin;
  l.size = Mul(parent.size, span) + sizeDelta;
  // The anchor point for the pivot, relative to the parent's pivot.
  const Vec2 anchorOffset = Mul(parent.size, anchorMin + Mul(span, pivot) - parent.pivot);
  // Must come before pivotScreen is computed, since it may change anchoredPosition.
  if (parent.nodesFollow) FollowNode(parent, anchorOffset);
  // Uses the parent's scale only: the element's own scale works about its pivot and does not shift
  // it.
  l.pivotScreen = parent.pivotScreen + Mul(parent.scale, anchorOffset + anchoredPosition);
  const Vec3 ls = Node().LocalScale();
  l.scale = Mul(parent.scale, {ls.x, ls.y});
  l.nodesFollow = parent.nodesFollow;
  l.worldSpace = parent.worldSpace;
  l.shown = parent.shown;
  return l;
}

void UIRect::FollowNode(const UILayout& parent, Vec2 anchorOffset) const {
  SceneNode& n = Node();
  const Vec3 local = n.LocalPosition();
  // Compares z too, unlike the test below: a change of z alone is not a move to absorb, but it
  // does rule out the early return.
  const bool untouched = placed_ && detail::SameBits(local, writtenLocal_);
  if (placed_ && (local.x != writtenLocal_.x || local.y != writtenLocal_.y)) {
    const SceneNode* up = n.Parent();
    // Taken through the parent's present transform, so a parent that moved is not mistaken for a
    // move of this node.
    const Vec3 expected = up ? up->TransformPoint(writtenLocal_) : writtenLocal_;
    // World pixels, divided by the parent's scale below: 30 pixels at scale 1.5 add 20 to
    // anchoredPosition.
    const Vec3 moved = n.Position() - expected;
    // Component fields are never const objects; reading a layout takes a code move in.
    const_cast<UIRect*>(this)->anchoredPosition += Vec2{SafeDiv(moved.x, parent.scale.x), SafeDiv(moved.y, parent.scale.y)};
  }
  const Vec2 p = parent.pivotScreen + Mul(parent.scale, anchorOffset + anchoredPosition);
  // The node's world position goes up through every parent and back: the costly part of a layout.
  // Done again from the same pivot, node and parents, it would write what the node holds.
  if (untouched && placedSettled_ && detail::SameBits(p, placedPivot_) && n.UnchangedSince(placedAt_)) return;
  n.SetPosition({p.x, p.y, n.Position().z});
  // Read back from the node, so the next call compares with what it really holds, rounding
  // included.
  writtenLocal_ = n.LocalPosition();
  placed_ = true;
  // Settling takes a second pass: the first writes the position, the next finds it untouched and
  // writes the same bits, and from then on the work can be skipped.
  placedSettled_ = untouched && detail::SameBits(writtenLocal_, local);
  placedPivot_ = p;
  // Read after SetPosition so that this write does not itself count as a later change.
  placedAt_ = SceneNode::ChangeCount();
}

void UIRect::SetSize(Vec2 size) {
  const SceneNode* parent = Node().Parent();
  const UILayout p = parent ? ParentLayoutOf(parent->Object()) : UILayout::Screen(GetEngine());
  // Inverse of the size in LayoutIn: 300 wide in a parent of 400 with anchors 0 to 1 needs -100.
  // The pivot's place does not depend on sizeDelta, so the node needs no new placing.
  sizeDelta = size - Mul(p.size, anchorMax - anchorMin);
}

// Layout() runs first so that a node moved since the last reading is already counted.
Vec2 UIRect::AnchoredPosition() const {
  (void)Layout();
  return anchoredPosition;
}

void UIRect::SetAnchoredPosition(Vec2 position) {
  (void)Layout();  // a pending node move must not be added on top
  anchoredPosition = position;
  (void)Layout();
}

void UIRect::Set(Vec2 anchorMinValue, Vec2 anchorMaxValue, Vec2 pivotValue, Vec2 anchoredPositionValue,
                 Vec2 sizeDeltaValue) {
  (void)Layout();
  // The pending move was absorbed under the old anchors and is now overwritten; left pending, the
  // closing Layout() would add it to the new position.
  anchorMin = anchorMinValue;
  anchorMax = anchorMaxValue;
  pivot = pivotValue;
  anchoredPosition = anchoredPositionValue;
  sizeDelta = sizeDeltaValue;
  (void)Layout();
}

// An inactive object returns before Layout(), so asking does not bring its node up to date.
bool UIRect::IsShown() const { return Object().ActiveInHierarchy() && Layout().shown; }

}  // namespace engine
