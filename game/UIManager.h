#pragma once
// The level HUD: level labels, the start panel whose tap starts the level, the death counter that
// completes the level, the level-complete panel with its collect button, a hint line and a fill bar.

#include <string>

#include "engine/callback/EventList.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/object/SceneObject.h"
#include "engine/routine/FrameRoutine.h"

namespace engine {
class Animator;
class ParticleEffect;
class UIButton;
class UIImage;
class UILabel;
}  // namespace engine

class UIManager final : public engine::ComponentOf<UIManager> {
 public:
  static UIManager* Instance() { return m_Instance.Get(); }

  engine::Ref<engine::UILabel> levelNumberText;
  engine::Ref<engine::UIButton> tapButton;
  engine::Ref<engine::Animator> startPanelAnimator;
  engine::EventList<> OnStartTap;
  engine::Ref<engine::Animator> upperPanelAnimator;  // not read
  engine::Ref<engine::UILabel> currentLevelText;
  engine::Ref<engine::SceneObject> targetFillBarObject;
  engine::Ref<engine::UIImage> targetFillBar;
  engine::Ref<engine::Animator> levelCompleteAnimator;
  engine::Ref<engine::UIButton> collectButton;
  engine::Ref<engine::ParticleEffect> levelCompleteParticle;  // not read
  engine::Ref<engine::UIImage> endPanelImage;
  engine::Ref<engine::UILabel> hintsText;
  int enemyDiedCounter = 0;

  void ShowLevelComplete();
  void EnemyDiedEventCounter();
  void SetHintsText(std::string t_Text);
  void ActivateTargetFillBar();
  void TargetFillImage(float t_Value);
  void ButtonInteraction();

  void OnCreate() override;
  void OnFirstFrame() override;

 private:
  static inline engine::Ref<UIManager> m_Instance;

  engine::FrameRoutine DeathCountRoutine();
  engine::FrameRoutine CollectRoutine();
  engine::FrameRoutine HintRoutine();
  void OnTapButton();
  void OnCollectButton();

  int ENTRY = 0;
  int EXIT = 0;
};
