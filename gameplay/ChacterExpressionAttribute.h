#pragma once
// The bubble object's own component: shows an emoji and a line of text, plays "APPEAR", "SWITCH"
// and "DISAPPEAR", and once disposal begins follows its character for one second while it
// animates out, then destroys its object.

#include <string>

#include "engine/animation/Animator.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/math/Color.h"
#include "engine/math/Vec3.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/object/NodeRef.h"
#include "engine/render/Sprite.h"
#include "engine/routine/FrameRoutine.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UILabel.h"

namespace com::orvane::gameplay {

class ChacterExpressionAttribute final : public engine::ComponentOf<ChacterExpressionAttribute> {
 public:
  static constexpr float kDisposeSeconds = 1.0f;
  static constexpr float kCycle = 0.0167f;

  // Editor values.
  engine::Ref<engine::UIImage> expressionBackgroundImageReference;  // optional
  engine::Ref<engine::UIImage> expressionImageReference;
  engine::Ref<engine::UILabel> characterDialouge;
  engine::Ref<engine::Animator> animatorReference;
  engine::Ref<engine::ParticleEffect> expressionparticle;  // optional

  // First display: with no emoji, the emoji and its backdrop are hidden.
  void PreProcess(engine::Sprite* t_ExpressionSprite = nullptr, const std::string& t_Dialouge = "",
                  engine::Color t_DialougeColor = engine::Color::Clear());
  void ChangeEmojiSprite(engine::Sprite* t_ExpressionSprite, bool t_ShowChangeAnimation);
  // A colour of (0, 0, 0, 0) shows black text.
  void ChangeDialouge(const std::string& t_Dialouge, bool t_ShowChangeAnimation,
                      engine::Color t_DialougeColor = engine::Color::Clear());
  // Starts the disposal: animates out following the character, then destroys the bubble.
  void PostProcess(engine::NodeRef t_FollowedCustomer, engine::Vec3 t_Displacemenet);

  bool IsDisposing() const { return m_IsDisposing; }

 private:
  engine::FrameRoutine Dispose(engine::NodeRef followed, engine::Vec3 displacement);
  void Trigger(const char* name);
  void RestartParticle();

  bool m_IsDisposing = false;
};

}  // namespace com::orvane::gameplay
