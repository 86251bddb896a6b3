#pragma once
// The root of a screen-space UI: its subtree is laid out on the whole screen, drawn over the scene
// and hit-tested. Canvases draw in increasing sortOrder, then in creation order; a higher one is on
// top and takes a touch first.
//
// With a reference resolution the layout is in reference pixels, scaled to the screen: by the
// width's ratio (matchHeight 0), the height's (1), or a geometric blend of the two in between, so
// a HUD made for one phone keeps its proportions on another screen or in a desktop window.

#include <cstdint>

#include "engine/math/Vec2.h"
#include "engine/object/Component.h"
#include "engine/ui/UIRect.h"

namespace engine {

class UICanvas final : public ComponentOf<UICanvas> {
 public:
  int sortOrder = 0;
  Vec2 referenceResolution;  // 0 x 0: layout in screen pixels
  float matchHeight = 0.0f;

  // Screen pixels per layout pixel.
  float ScaleFactor() const;
  // The layout its children are placed in: the whole screen, pivot as given.
  UILayout RootLayout(Vec2 pivot = {}) const;

  uint64_t CreationSequence() const { return sequence_; }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  uint64_t sequence_ = 0;
};

}  // namespace engine
