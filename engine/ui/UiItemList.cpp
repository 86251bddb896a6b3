/*
 * Flattens the trees under the registered roots into one depth-first array, then lays out, draws
 * and hit-tests from that array. Make fills items_ and graphics_ by walking each root; LayOut
 * calls it only when changed_ is set, sorts the roots, and rebuilds drawn_ and touchOrder_ on each
 * pass. Items refer to each other and to their graphics by index, and each root keeps its own
 * [begin, end) range, so sorting roots moves no items. A parent stands before its children, which
 * lets one forward loop place them. HitTest reads what the last LayOut left behind.
 */
#include "engine/ui/UiItemList.h"

#include <algorithm>

#include "engine/object/SceneNode.h"
#include "engine/object/SceneObject.h"
#include "engine/ui/OnScreenJoystick.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICanvas.h"
#include "engine/ui/UIGraphic.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/WorldSpaceUI.h"

namespace engine {

UiItemList::UiItemList() {
  items_.reserve(64);
  graphics_.reserve(64);
  drawn_.reserve(64);
  touchOrder_.reserve(8);
}

// Adding a canvas that is already listed does nothing, so its tree is not walked twice and no new
// walk is asked for.
void UiItemList::AddCanvas(UICanvas& canvas) {
  auto same = [&](const CanvasRoot& r) { return r.canvas == &canvas; };
  if (std::find_if(canvases_.begin(), canvases_.end(), same) != canvases_.end()) return;
  canvases_.push_back({&canvas});
  changed_ = true;
}

void UiItemList::RemoveCanvas(UICanvas& canvas) {
  // The list is marked only if something was really removed; a canvas that was not listed costs no
  // walk.
  if (std::erase_if(canvases_, [&](const CanvasRoot& r) { return r.canvas == &canvas; }) > 0) changed_ = true;
}

void UiItemList::AddWorldSpace(WorldSpaceUI& element) {
  auto same = [&](const WorldRoot& r) { return r.element == &element; };
  if (std::find_if(worldSpace_.begin(), worldSpace_.end(), same) != worldSpace_.end()) return;
  worldSpace_.push_back({&element});
  changed_ = true;
}

void UiItemList::RemoveWorldSpace(WorldSpaceUI& element) {
  if (std::erase_if(worldSpace_, [&](const WorldRoot& r) { return r.element == &element; }) > 0) changed_ = true;
}

// Blanks entries in place instead of erasing them: parent, end and the roots' ranges are indexes
// into items_, and erasing would shift them. A blank entry has a null rect, which LayOutRange
// would follow, so changed_ must be set here to have Make run first.
void UiItemList::Forget(const SceneObject& object) {
  for (UiItem& item : items_) {
    if (item.object != &object) continue;
    item = UiItem{};  // an empty entry: no rectangle, nothing drawn or touched
    changed_ = true;
  }
  // Nothing holds an index into drawn_, so its entries can be erased outright.
  std::erase_if(drawn_, [&](const UiDrawItem& d) { return d.object == &object; });
}

void UiItemList::Forget(const Component& component) {
  const Component* c = &component;
  for (UiItem& item : items_) {
    // Without its rectangle the object is no item at all, so the whole entry goes. Losing one of
    // the other components clears just that pointer.
    if (item.rect == c) {
      item = UiItem{};
      changed_ = true;
      continue;
    }
    if (item.button == c) item.button = nullptr;
    if (item.joystick == c) item.joystick = nullptr;
    if (item.worldSpaceOnObject == c) item.worldSpaceOnObject = nullptr;
    if (item.canvasOnObject == c) item.canvasOnObject = nullptr;
  }
  for (UiItemGraphic& g : graphics_) {
    // The slot stays, so the firstGraphic and graphicCount of other items still fit.
    if (g.component == c) g = UiItemGraphic{};
  }
  // Only entries that draw the component itself are erased. An image entry that merely names the
  // button of its object stays and has that pointer cleared in the loop below.
  std::erase_if(drawn_, [&](const UiDrawItem& d) {
    return d.rect == c || d.image == c || d.label == c || (d.kind == UiItemKind::Button && d.button == c) ||
           (d.kind == UiItemKind::Joystick && d.joystick == c);
  });
  for (UiDrawItem& d : drawn_) {
    if (d.button == c) d.button = nullptr;
    if (d.joystick == c) d.joystick = nullptr;
  }
  changed_ = true;
}

// Comes before LayOut, which sorts by the depth and uses the point and scale that this leaves in
// each element.
void UiItemList::RefreshWorldSpace() {
  for (WorldRoot& r : worldSpace_) r.element->Refresh();
}

// ---- making the list ----

void UiItemList::Make() {
  // Cleared before the walk, so a change reported while it runs is kept for the next pass.
  changed_ = false;
  ++walks_;
  items_.clear();
  graphics_.clear();
  for (WorldRoot& r : worldSpace_) {
    SceneObject& o = r.element->Object();
    // Null when the element has no UIRect; RootLayout accepts that.
    r.rect = o.GetComponent<UIRect>();
    r.begin = static_cast<uint32_t>(items_.size());
    Walk(o, -1, true);
    r.end = static_cast<uint32_t>(items_.size());
  }
  for (CanvasRoot& r : canvases_) {
    // Ranges follow one another: after world-space elements with 3 items in all, a canvas with 5
    // items gets [3, 8).
    r.begin = static_cast<uint32_t>(items_.size());
    Walk(r.canvas->Object(), -1, false);
    r.end = static_cast<uint32_t>(items_.size());
  }
}

// Lists the object if it has a UIRect, then its children. An object without one adds no item and
// hands its parent's index down, so a grandchild lays out in the nearest listed ancestor. An
// inactive object ends the walk there, but is watched first.
void UiItemList::Walk(SceneObject& object, int32_t parent, bool worldSpace) {
  object.Watch();
  if (!object.ActiveInHierarchy() || object.IsDestroyPending()) return;
  int32_t own = parent;
  if (UIRect* rect = object.GetComponent<UIRect>()) {
    own = static_cast<int32_t>(items_.size());
    AddItem(object, *rect, parent, worldSpace);
  }
  for (SceneNode* child : object.Node().Children()) {
    SceneObject& o = child->Object();
    // Watched even when inactive or a root of its own: its activation must be heard.
    o.Watch();
    // Nested roots are listed in their own turn.
    if (o.GetComponent<UICanvas>() || o.GetComponent<WorldSpaceUI>()) continue;
    Walk(o, own, worldSpace);
  }
  // True only if this object added an item, since a new index differs from the parent's. Set after
  // the children are in: item 4 with two descendants gets end 7. It goes by index because items_
  // may have been reallocated meanwhile.
  if (own != parent) items_[static_cast<size_t>(own)].end = static_cast<uint32_t>(items_.size());
}

// Records the enabled state as it is now; a button or joystick that is disabled is stored as null
// until the list is made again.
void UiItemList::AddItem(SceneObject& object, UIRect& rect, int32_t parent, bool worldSpace) {
  UiItem item;
  item.object = &object;
  item.rect = &rect;
  item.parent = parent;
  item.worldSpace = worldSpace;
  item.worldSpaceOnObject = object.GetComponent<WorldSpaceUI>();
  item.canvasOnObject = object.GetComponent<UICanvas>();
  item.button = object.GetComponent<UIButton>();
  if (item.button && !item.button->IsActiveAndEnabled()) item.button = nullptr;
  item.joystick = object.GetComponent<OnScreenJoystick>();
  if (item.joystick && !item.joystick->IsActiveAndEnabled()) item.joystick = nullptr;
  item.firstGraphic = static_cast<uint32_t>(graphics_.size());
  for (const auto& owned : object.Components()) {
    Component* c = owned.get();
    if (!c->IsActiveAndEnabled()) continue;
    UiItemGraphic g;
    g.component = c;
    if (UIImage* image = c->As<UIImage>()) {
      g.image = image;
      g.graphic = image;
    } else if (UILabel* label = c->As<UILabel>()) {
      g.label = label;
      g.graphic = label;
    } else if ((c->Families() & kUIGraphicFamily) != 0) {
      g.graphic = c->As<UIGraphic>();  // a cast, but only while the list is made
    }
    if (g.graphic) {
      graphics_.push_back(g);
      // Keeps LayOutItem from adding a separate Button or Joystick entry for this object.
      item.hasGraphic = true;
    }
    if ((c->Families() & kPointerHandlerFamily) != 0) item.pointerHandler = true;
  }
  item.graphicCount = static_cast<uint32_t>(graphics_.size()) - item.firstGraphic;
  items_.push_back(item);
}

// ---- the layout pass ----

void UiItemList::SortRoots() {
  // Farthest first, so nearer bars draw over farther ones.
  std::sort(worldSpace_.begin(), worldSpace_.end(), [](const WorldRoot& a, const WorldRoot& b) {
    if (a.element->Depth() != b.element->Depth()) return a.element->Depth() > b.element->Depth();
    // std::sort does not keep the order of equals, so elements at the same depth need this
    // tie-break to hold a steady order.
    return a.element->CreationSequence() < b.element->CreationSequence();
  });
  std::sort(canvases_.begin(), canvases_.end(), [](const CanvasRoot& a, const CanvasRoot& b) {
    if (a.canvas->sortOrder != b.canvas->sortOrder) return a.canvas->sortOrder < b.canvas->sortOrder;
    return a.canvas->CreationSequence() < b.canvas->CreationSequence();
  });
}

void UiItemList::LayOut() {
  if (changed_) Make();
  drawn_.clear();
  touchOrder_.clear();
  // Hidden subtrees and roots that are not shown are skipped below, so flags from the previous
  // pass would otherwise survive on them.
  for (UiItem& item : items_) {
    item.laidOut = false;
    item.takesTouches = false;
  }
  SortRoots();
  // World-space elements go first and so draw under the canvases. They are not entered in
  // touchOrder_.
  for (const WorldRoot& r : worldSpace_) {
    if (!r.element->IsShown()) continue;
    LayOutRange(r.begin, r.end, r.element->RootLayout(r.rect), 0);
  }
  for (const CanvasRoot& r : canvases_) {
    if (!r.canvas->IsActiveAndEnabled()) continue;
    LayOutRange(r.begin, r.end, r.canvas->RootLayout(), r.canvas->sortOrder);
    touchOrder_.push_back({r.begin, r.end});
  }
}

void UiItemList::LayOutRange(uint32_t begin, uint32_t end, const UILayout& rootLayout, int sortOrder) {
  for (uint32_t i = begin; i < end;) {
    UiItem& item = items_[i];
    // The parent's layout is already from this pass: it stands earlier in the range, and had it
    // been hidden this item would have been skipped.
    const UILayout& parent = item.parent < 0 ? rootLayout : items_[static_cast<size_t>(item.parent)].layout;
    item.layout = item.rect->LayoutIn(parent, item.worldSpaceOnObject, item.canvasOnObject);
    if (!item.layout.shown) {
      // A hidden item 4 with end 7 makes 7 the next index.
      i = item.end;  // hidden with everything under it
      continue;
    }
    LayOutItem(item, sortOrder);
    ++i;
  }
}

// Adds one draw entry per image or label, in component order, by refilling the same d. That is why
// each branch clears the pointer the other one sets.
void UiItemList::LayOutItem(UiItem& item, int sortOrder) {
  item.laidOut = true;
  item.screenRect = item.layout.Rect();
  UiDrawItem d;
  d.object = item.object;
  d.rect = item.rect;
  d.screenRect = item.screenRect;
  d.button = item.button;
  d.joystick = item.joystick;
  d.worldSpace = item.worldSpace;
  d.sortOrder = sortOrder;

  bool takesTouches = item.button != nullptr || item.joystick != nullptr || item.pointerHandler;
  for (uint32_t g = item.firstGraphic; g < item.firstGraphic + item.graphicCount; ++g) {
    const UiItemGraphic& graphic = graphics_[g];
    if (graphic.image) {
      d.kind = UiItemKind::Image;
      d.image = graphic.image;
      d.label = nullptr;
      d.color = graphic.image->color;
      drawn_.push_back(d);
    } else if (graphic.label) {
      d.kind = UiItemKind::Label;
      d.image = nullptr;
      d.label = graphic.label;
      d.color = graphic.label->color;
      drawn_.push_back(d);
    }
    // Outside the branches above, so a graphic that is neither image nor label can still make the
    // item take touches.
    if (graphic.graphic && graphic.graphic->IsRaycastTarget()) takesTouches = true;
  }
  if (!item.hasGraphic && (item.button || item.joystick)) {
    // An object with both a button and a joystick gets a single entry, as a button.
    d.kind = item.button ? UiItemKind::Button : UiItemKind::Joystick;
    d.image = nullptr;
    d.label = nullptr;
    d.color = Color::White();
    drawn_.push_back(d);
  }
  // A collapsed element (scaled to nothing) is not there to touch.
  const bool hasArea = item.screenRect.Width() > 0.0f && item.screenRect.Height() > 0.0f;
  item.takesTouches = takesTouches && hasArea && !item.worldSpace;
}

SceneObject* UiItemList::HitTest(Vec2 screenPoint) const {
  for (auto r = touchOrder_.rbegin(); r != touchOrder_.rend(); ++r) {
    // Compares before it decrements, so the unsigned index also works for a range that begins at
    // 0. Range [3, 8) is read as 7, 6, 5, 4, 3.
    for (uint32_t i = r->end; i-- > r->begin;) {
      const UiItem& item = items_[i];
      if (!item.takesTouches || !item.object) continue;
      // Asked again here because the object may have been deactivated since the last pass.
      if (!item.object->ActiveInHierarchy() || item.object->IsDestroyPending()) continue;
      if (item.screenRect.Contains(screenPoint)) return item.object;
    }
  }
  return nullptr;
}

}  // namespace engine
