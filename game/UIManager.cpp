/*
 * Carries the HUD from the start tap to the next level. OnCreate prepares the trigger hashes the
 * panel animations use, and OnFirstFrame fills the labels and hooks up the start button. After
 * that the code reacts to calls: counted deaths lead to Gameplay's LevelComplete,
 * ShowLevelComplete opens the end panel, and that panel's button runs the collect sequence into
 * GotoNextLevel. Delayed steps are routines that look up what they touch after the wait, not
 * before it. Scene references are tested before use, so an unassigned widget skips its own step
 * and the rest still runs.
 */
#include "game/UIManager.h"

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/math/MathUtil.h"
#include "engine/object/SingleInstance.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UILabel.h"
#include "game/Gameplay.h"
#include "game/LevelManager.h"
#include "game/NPCBehaviour.h"
#include "game/PlayerController.h"

// ENTRY and EXIT stay 0 until this runs, so it has to come before any method that fires a panel
// trigger.
void UIManager::OnCreate() {
  engine::single_instance::FirstWinsForScene(m_Instance, *this);
  ENTRY = engine::Animator::StringToHash("entry");
  EXIT = engine::Animator::StringToHash("exit");
}

// Without a LevelManager the labels keep the text they have, but the start button is still hooked
// up.
void UIManager::OnFirstFrame() {
  if (LevelManager* levels = LevelManager::Instance()) {
    // Read once per label, as each label asks for its own text.
    if (engine::UILabel* label = currentLevelText.Get()) label->text = levels->GetCurrentLevelWithLevelText();
    if (engine::UILabel* label = levelNumberText.Get()) label->text = levels->GetCurrentLevelWithLevelText();
  }
  ButtonInteraction();
}

// OnFirstFrame already calls this once. AddListener adds to what is there, so a further call would
// make one tap run OnTapButton twice.
void UIManager::ButtonInteraction() {
  if (engine::UIButton* button = tapButton.Get()) {
    button->AddListener(engine::Callback<>::Bind(this, &UIManager::OnTapButton));
  }
}

// The exit animation is triggered first, but OnStartTap does not wait for it: the level start runs
// within the same tap.
void UIManager::OnTapButton() {
  if (engine::Animator* animator = startPanelAnimator.Get()) animator->SetTrigger(EXIT);
  OnStartTap.Invoke();
}

void UIManager::EnemyDiedEventCounter() { StartRoutine(DeathCountRoutine()); }

// Counts one death and, on the death that reaches the roster's total, completes the level after a
// second. With a total of 5, the fifth call passes the check and waits, while a sixth compares 6
// with 5 and ends.
engine::FrameRoutine UIManager::DeathCountRoutine() {
  ++enemyDiedCounter;
  LevelManager* levels = LevelManager::Instance();
  const int level = levels ? levels->GetCurrentLevel() : 0;
  // Deaths are counted on every level, but only levels 1 to 3 are completed by the count. A
  // missing LevelManager gives level 0 and so ends here too.
  if (level < 1 || level > 3) co_return;
  const NPCBehaviour* roster = NPCBehaviour::Instance.Get();
  // Equality, so deaths beyond the total do not complete the level again.
  if (!roster || enemyDiedCounter != roster->totalEnemyOnLevel) co_return;
  co_await engine::WaitSeconds{1.0};
  // Both instances are fetched only now, because either object may have gone during the one-second
  // wait.
  if (Gameplay* gameplay = Gameplay::Instance.Get()) gameplay->LevelComplete();
  if (PlayerController* player = PlayerController::Instance.Get()) player->isMoveToSecondPhase = true;
}

void UIManager::ShowLevelComplete() {
  if (engine::UIImage* image = endPanelImage.Get()) image->SetEnabled(true);
  if (engine::Animator* animator = levelCompleteAnimator.Get()) animator->SetTrigger(ENTRY);
  // Each call adds one more listener: a panel shown twice collects twice.
  if (engine::UIButton* button = collectButton.Get()) {
    button->AddListener(engine::Callback<>::Bind(this, &UIManager::OnCollectButton));
  }
}

void UIManager::OnCollectButton() { StartRoutine(CollectRoutine()); }

// Raises the level before anything else, so the new level is already set when GotoNextLevel runs.
// The half second lets the exit animation play before the backdrop is switched off and the game
// moves on.
engine::FrameRoutine UIManager::CollectRoutine() {
  if (LevelManager* levels = LevelManager::Instance()) {
    levels->IncreaseGameLevelTEMP();
    levels->IncreaseGameLevel();
  }
  if (engine::Animator* animator = levelCompleteAnimator.Get()) animator->SetTrigger(EXIT);
  co_await engine::WaitSeconds{0.5};
  if (engine::UIImage* image = endPanelImage.Get()) image->SetEnabled(false);
  if (Gameplay* gameplay = Gameplay::Instance.Get()) gameplay->GotoNextLevel();
}

// With no label there is nothing to hide later, so no timer is started. Otherwise the label's
// object is activated on each call, since HintRoutine deactivates it when a hint expires.
void UIManager::SetHintsText(std::string t_Text) {
  engine::UILabel* label = hintsText.Get();
  if (!label) return;
  label->Object().SetActive(true);
  label->text = std::move(t_Text);
  StartRoutine(HintRoutine());
}

engine::FrameRoutine UIManager::HintRoutine() {
  co_await engine::WaitSeconds{1.0};
  // The first hint to expire hides the line, even if a later one is still counting.
  if (engine::UILabel* label = hintsText.Get()) label->Object().SetActive(false);
}

void UIManager::ActivateTargetFillBar() {
  if (engine::SceneObject* bar = targetFillBarObject.Get()) bar->SetActive(true);
}

void UIManager::TargetFillImage(float t_Value) {
  // A third of the way (0.3) already fills the bar.
  if (engine::UIImage* image = targetFillBar.Get()) image->fillAmount = engine::math::Clamp01(t_Value * 3.333f);
  // Hiding uses the unscaled value and a strict comparison: 0.15 shows the bar about half full,
  // 1.0 leaves it full and visible, and only a value above 1.0 hides it. ActivateTargetFillBar is
  // what shows it again.
  if (t_Value > 1.0f) {
    if (engine::SceneObject* bar = targetFillBarObject.Get()) bar->SetActive(false);
  }
}

namespace {

// OnTapButton and OnCollectButton are not listed because the code binds them itself through
// AddListener.
const engine::RegisterComponent<UIManager> kUIManagerType{"UIManager", [](auto& t) {
  t.Field("levelNumberText", &UIManager::levelNumberText,
      "Label showing the current level (\"Level N\"), set at start");
  t.Field("tapButton", &UIManager::tapButton, "The start panel's button; a tap starts the level");
  t.Field("startPanelAnimator", &UIManager::startPanelAnimator,
      "The start panel's animator; its exit trigger plays on the tap");
  t.Field("OnStartTap", &UIManager::OnStartTap, "Called on the start tap (the scene binds the level start here)");
  t.Field("upperPanelAnimator", &UIManager::upperPanelAnimator, "Not read by the game");
  t.Field("currentLevelText", &UIManager::currentLevelText, "A second label showing the current level, set at start");
  t.Field("targetFillBarObject", &UIManager::targetFillBarObject,
      "The fill bar's object: shown while a fill is under way");
  t.Field("targetFillBar", &UIManager::targetFillBar,
      "The fill bar's image; its fill amount is three and a third times the value given, up to 1");
  t.Field("levelCompleteAnimator", &UIManager::levelCompleteAnimator,
      "The level-complete panel's animator: entry trigger when the level is won, exit on collect");
  t.Field("collectButton", &UIManager::collectButton,
      "The level-complete panel's button; a tap goes to the next level");
  t.Field("levelCompleteParticle", &UIManager::levelCompleteParticle, "Not read by the game");
  t.Field("endPanelImage", &UIManager::endPanelImage, "The level-complete panel's backdrop, shown with it");
  t.Field("hintsText", &UIManager::hintsText, "The hint line: shown with a hint's text for 1 second");
  t.Field("enemyDiedCounter", &UIManager::enemyDiedCounter,
      "Enemies finished so far; reaching the roster's total completes the level");
  t.Method("ShowLevelComplete", &UIManager::ShowLevelComplete);
  t.Method("EnemyDiedEventCounter", &UIManager::EnemyDiedEventCounter);
  t.Method("SetHintsText", &UIManager::SetHintsText);
  t.Method("ActivateTargetFillBar", &UIManager::ActivateTargetFillBar);
  t.Method("TargetFillImage", &UIManager::TargetFillImage);
  t.Method("ButtonInteraction", &UIManager::ButtonInteraction);
}};

}  // namespace
