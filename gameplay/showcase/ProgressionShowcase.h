#pragma once
// The progression showcase: drives the quests, the skill tree, the timed power-ups, the haptic
// switch and the level catalogue from on-screen buttons, and writes their state into labels. The
// return-reward panel comes after an absence (F6 in the window simulates one). Its
// buttons bind to the framework components' own methods where those take no argument or one, and
// to this component where a call needs callbacks or two arguments.

#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/ui/UILabel.h"
#include "gameplay/HapticFeedbackController.h"
#include "gameplay/LevelManager.h"
#include "gameplay/PowerUpController.h"
#include "gameplay/QuestManager.h"
#include "gameplay/SkillTree.h"
#include "gameplay/UserRetensionManager.h"

namespace com::orvane::gameplay {

class ProgressionShowcase final : public engine::ComponentOf<ProgressionShowcase> {
 public:
  // Editor values.
  engine::Ref<QuestManager> questManager;
  engine::Ref<SkillTree> skillTree;
  engine::Ref<PowerUpController> powerUpController;
  engine::Ref<HapticFeedbackController> hapticFeedback;
  engine::Ref<LevelManager> levelManager;
  engine::Ref<UserRetensionManager> returnManager;
  engine::Ref<engine::UILabel> questText;
  engine::Ref<engine::UILabel> skillText;
  engine::Ref<engine::UILabel> powerUpText;
  engine::Ref<engine::UILabel> hapticText;
  engine::Ref<engine::UILabel> levelText;
  engine::Ref<engine::UILabel> returnText;
  int playerLevel = 1;  // the level quests are drawn for

  void CreateQuest();
  // Draws a quest whose sub-quests pay their own requirement.
  void CreateQuestPayingRequirement();
  void ProgressQuestNamed(std::string questId);
  void ActivatePowerUp(int index);
  void ToggleHapticFeedback();
  void TapVibrate();
  void RaisePlayerLevel();

  // What the power-up callbacks reported, oldest first (the last few).
  const std::vector<std::string>& PowerUpEvents() const { return powerUpEvents_; }

  void OnLateUpdate() override;

 private:
  // The referenced managers, else the kept instances (a reloaded scene's own copies remove
  // themselves in favour of the first ones).
  QuestManager* Quests() const;
  HapticFeedbackController* Haptics() const;
  void Report(std::string event);
  std::string QuestState() const;
  std::string SkillState() const;
  std::string PowerUpState() const;
  std::string HapticState() const;
  std::string LevelState() const;
  std::string ReturnState() const;

  std::vector<std::string> powerUpEvents_;
};

}  // namespace com::orvane::gameplay
