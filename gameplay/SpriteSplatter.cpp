/*
 * Tints and sorts a splat's sprite and fires its animator triggers. Showing and hiding flip one
 * flag, which HasDisappeared checks together with the animator's state, so an owner can poll it
 * after HideSplat.
 */
#include "gameplay/SpriteSplatter.h"

#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::gameplay {

namespace {

const engine::RegisterComponent<SpriteSplatter> kSpriteSplatterType{"SpriteSplatter", [](auto& t) {
  t.Field("spriteRendererReference", &SpriteSplatter::spriteRendererReference, "the splat's own sprite, tinted with its colour");
  t.Field("animatorReference", &SpriteSplatter::animatorReference, "plays the \"APPEAR\" and \"DISAPPEAR\" animations");
  t.Field("hiddenStateName", &SpriteSplatter::hiddenStateName, "the animator state the disappear animation ends in");
  t.Method("HideSplat", &SpriteSplatter::HideSplat);
}};

constexpr const char* kAppear = "APPEAR";
constexpr const char* kDisappear = "DISAPPEAR";

}  // namespace

void SpriteSplatter::ShowSplat(engine::Color t_SplatColor, int t_SortingOrder) {
  // Makes HasDisappeared false at once, even while the animator still rests in the hidden state.
  m_IsHiding = false;
  if (engine::SpriteDrawer* drawer = spriteRendererReference.Get()) {
    if (t_SortingOrder != -1) drawer->sortingOrder = t_SortingOrder;
    drawer->color = t_SplatColor;
  }
  if (engine::Animator* animator = animatorReference.Get()) {
    // A splat reused before its disappear trigger was taken must not leave again at once.
    animator->ResetTrigger(kDisappear);
    animator->SetTrigger(kAppear);
  }
}

void SpriteSplatter::HideSplat() {
  m_IsHiding = true;
  if (engine::Animator* animator = animatorReference.Get()) {
    // An appear trigger not yet taken would otherwise stay set and could bring the splat back
    // after it left.
    animator->ResetTrigger(kAppear);
    animator->SetTrigger(kDisappear);
  }
}

bool SpriteSplatter::HasDisappeared() const {
  if (!m_IsHiding) return false;
  engine::Animator* animator = animatorReference.Get();
  if (!animator) return true;
  // A trigger still set means the animator has not reacted yet, and a running transition means it
  // has not settled.
  return !animator->GetTrigger(kDisappear) && !animator->IsInTransition() && animator->IsInState(hiddenStateName);
}

}  // namespace com::orvane::gameplay
