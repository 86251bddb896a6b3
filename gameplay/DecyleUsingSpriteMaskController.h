#pragma once
// Paint splats made of sprites over a content sprite: while splatting is enabled, each request
// places a pooled splat of random turn and size at a position, in a given colour or one drawn from
// a gradient, and asks the haptic controller for a tap. Splats leave one per frame, oldest first,
// when all are hidden; a hidden splat goes back to its pool once its disappear animation has run
// (or at the next enable) and leaves the active list. One instance lives for the whole run.

#include <optional>
#include <vector>

#include "engine/curve/Gradient.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/object/NodeRef.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteDrawer.h"
#include "engine/routine/FrameRoutine.h"
#include "gameplay/PreLoadedPrefab.h"
#include "gameplay/SpriteSplatter.h"

namespace com::orvane::gameplay {

class DecyleUsingSpriteMaskController final : public engine::ComponentOf<DecyleUsingSpriteMaskController> {
 public:
  static inline engine::Ref<DecyleUsingSpriteMaskController> Instance;

  // Editor values.
  engine::Gradient defaultSplatGradient;
  float rotationVarient = 0.0f;
  float scaleVarient = 0.0f;
  float splatSize = 1.0f;
  engine::Ref<PreLoadedPrefab> preloadedSpriteSplat;
  engine::Ref<engine::SpriteDrawer> contentSpriteRenderer;
  engine::Ref<engine::SpriteDrawer> backgroundSpriteRenderer;

  bool m_IsSpriteSplattingEnabled = false;
  float m_MaxDistance = 0.0f;
  engine::Vec3 m_MaxBoundary;
  engine::NodeRef m_TransformReferenceForBackgroundSpriteRenderer;
  engine::Gradient m_SplatGradient;
  std::vector<engine::Ref<SpriteSplatter>> m_ActiveSplatter;

  void EnableSpriteSplatting(engine::Sprite* contentSprite, engine::Sprite* backgroundSprite = nullptr);
  void DisableSpriteSplatting();
  bool IsSpriteSplattingEnabled() const { return m_IsSpriteSplattingEnabled; }

  void CreateSplatterWithColor(engine::Vec3 t_SplatPosition, engine::Color t_SplatColor, int t_SortingOrder = -1);
  // No gradient: defaultSplatGradient.
  void CreateSplatterWtthGradient(engine::Vec3 t_SplatPosition, const engine::Gradient* t_SplatGradeint = nullptr,
                                  int t_SortingOrder = -1);
  // The placement itself; returns the splat placed, or null (nothing placed).
  SpriteSplatter* CreateSplatter(engine::Vec3 t_SplatPosition, engine::Color t_SplatColor, int t_SortingOrder = -1);
  void HideAllSplat();
  // Distance in x and y to the background's centre, as a share of half its scale's diagonal (0 for
  // a background without size).
  float GetDistanceFromTarget(engine::Vec2 t_ObjectPosition) const;

  void OnCreate() override;
  // Gives back the splats whose disappear animation has run.
  void OnLateUpdate() override;

 private:
  engine::FrameRoutine HidingSplats(int count);
  void GiveBack(SpriteSplatter& splat);
};

}  // namespace com::orvane::gameplay
