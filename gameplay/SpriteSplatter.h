#pragma once
// One paint splat: shows in a colour with its appear animation and leaves with its disappear
// animation. It counts as gone once the disappear trigger has been taken and the animator rests in
// `hiddenStateName` (at once without an animator), so its owner can give it back to its pool.

#include <string>

#include "engine/animation/Animator.h"
#include "engine/math/Color.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/render/SpriteDrawer.h"

namespace com::orvane::gameplay {

class SpriteSplatter final : public engine::ComponentOf<SpriteSplatter> {
 public:
  // Editor values.
  engine::Ref<engine::SpriteDrawer> spriteRendererReference;
  engine::Ref<engine::Animator> animatorReference;
  std::string hiddenStateName = "Hidden";

  // A sorting order of -1 keeps the renderer's own.
  void ShowSplat(engine::Color t_SplatColor, int t_SortingOrder = -1);
  void HideSplat();

  bool IsHiding() const { return m_IsHiding; }
  // Hidden and its disappear animation has run.
  bool HasDisappeared() const;

 private:
  bool m_IsHiding = false;
};

}  // namespace com::orvane::gameplay
