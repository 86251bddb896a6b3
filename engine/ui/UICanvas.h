#pragma once
// The root of a screen-space UI: its subtree is laid out on the whole screen, drawn over the scene
// and hit-tested. Canvases draw in increasing sortOrder, then in creation order; a higher one is on
// top and takes a touch first.

#include <cstdint>

#include "engine/object/Component.h"

namespace engine {

class UICanvas final : public ComponentOf<UICanvas> {
 public:
  int sortOrder = 0;

  uint64_t CreationSequence() const { return sequence_; }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  uint64_t sequence_ = 0;
};

}  // namespace engine
