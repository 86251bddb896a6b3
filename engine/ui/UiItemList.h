#pragma once
// The UI's one list of items, shared by touch hit testing and drawing. It is made by walking the
// canvases' and world-space elements' trees, and made again only after one of their objects
// changed (activity, components, parent or children, destruction: the objects it walked are
// watched) or a root came or went. A layout pass then goes down the list in order, placing each
// item in its parent item's rectangle, and lists what is drawn. An object or component that is
// freed leaves the list at once, so nothing in it points at freed memory.

#include <cstdint>
#include <vector>

#include "engine/math/Vec2.h"
#include "engine/ui/UiDrawItem.h"
#include "engine/ui/UiItem.h"

namespace engine {

class Component;
class SceneObject;
class UICanvas;
class UIRect;
class WorldSpaceUI;

class UiItemList {
 public:
  UiItemList();

  void AddCanvas(UICanvas& canvas);
  void RemoveCanvas(UICanvas& canvas);
  void AddWorldSpace(WorldSpaceUI& element);
  void RemoveWorldSpace(WorldSpaceUI& element);

  // One of the watched objects changed: the list is made again before the next pass.
  void MarkChanged() { changed_ = true; }
  // About to be freed: entries of it read as empty from now on.
  void Forget(const SceneObject& object);
  void Forget(const Component& component);

  // Projects the world-space elements with the camera's current pose.
  void RefreshWorldSpace();
  // Makes the list again if anything changed, lays every item out and lists what is drawn.
  void LayOut();

  // As of the last pass.
  const std::vector<UiItem>& Items() const { return items_; }
  const std::vector<UiDrawItem>& Drawn() const { return drawn_; }
  // The topmost item that takes touches at a screen point, by the rectangles of the last pass.
  SceneObject* HitTest(Vec2 screenPoint) const;
  // How many times the trees were walked to make the list.
  uint64_t Walks() const { return walks_; }

 private:
  struct CanvasRoot {
    UICanvas* canvas;
    uint32_t begin = 0;
    uint32_t end = 0;
  };
  struct WorldRoot {
    WorldSpaceUI* element;
    const UIRect* rect = nullptr;  // its own
    uint32_t begin = 0;
    uint32_t end = 0;
  };
  struct Range {
    uint32_t begin;
    uint32_t end;
  };

  void Make();
  void Walk(SceneObject& object, int32_t parent, bool worldSpace);
  void AddItem(SceneObject& object, UIRect& rect, int32_t parent, bool worldSpace);
  void SortRoots();
  void LayOutRange(uint32_t begin, uint32_t end, const UILayout& rootLayout, int sortOrder);
  void LayOutItem(UiItem& item, int sortOrder);

  std::vector<CanvasRoot> canvases_;
  std::vector<WorldRoot> worldSpace_;
  std::vector<UiItem> items_;
  std::vector<UiItemGraphic> graphics_;
  std::vector<UiDrawItem> drawn_;
  std::vector<Range> touchOrder_;  // the canvases laid out in the last pass, bottom first
  uint64_t walks_ = 0;
  bool changed_ = true;
};

}  // namespace engine
