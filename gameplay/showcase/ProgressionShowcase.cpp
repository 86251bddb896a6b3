/*
 * Passes button presses on to the quest, skill, power-up, haptic and level components and turns
 * their current state into label text. Presses act on the managers at once, while the labels are
 * refreshed separately in the late update by asking the managers again, so changes made elsewhere
 * show up too. Power-ups are the exception: their callbacks arrive later and go through Report
 * into a short list, which is printed under the power-up states. The quest and haptic managers are
 * looked up on each use, with the kept instance as a fallback.
 */
#include "gameplay/showcase/ProgressionShowcase.h"

#include <cstdio>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/device/Vibration.h"
#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::gameplay {

namespace {

// Buttons reach the methods by these registered names, so a changed string has to be changed in
// whatever binds to it as well.
const engine::RegisterComponent<ProgressionShowcase> kProgressionShowcaseType{"ProgressionShowcase", [](auto& t) {
  t.Field("questManager", &ProgressionShowcase::questManager, "The quests the buttons drive; empty: the kept instance");
  t.Field("skillTree", &ProgressionShowcase::skillTree, "The skill tree the buttons upgrade");
  t.Field("powerUpController", &ProgressionShowcase::powerUpController, "The power-ups the buttons activate");
  t.Field("hapticFeedback", &ProgressionShowcase::hapticFeedback,
      "The haptic switch the buttons toggle; empty: the kept instance");
  t.Field("levelManager", &ProgressionShowcase::levelManager, "The level tracker the buttons step");
  t.Field("returnManager", &ProgressionShowcase::returnManager,
      "The return reward whose state the label shows");
  t.Field("questText", &ProgressionShowcase::questText, "Label showing the active quests");
  t.Field("skillText", &ProgressionShowcase::skillText, "Label showing the skills' levels, stats and costs");
  t.Field("powerUpText", &ProgressionShowcase::powerUpText,
      "Label showing each power-up's time left and the latest callbacks");
  t.Field("hapticText", &ProgressionShowcase::hapticText,
      "Label showing whether vibration is on and the vibration requests so far");
  t.Field("levelText", &ProgressionShowcase::levelText,
      "Label showing the level index, its progression and its catalogue values");
  t.Field("returnText", &ProgressionShowcase::returnText, "Label showing the return reward's state");
  t.Field("playerLevel", &ProgressionShowcase::playerLevel, "The player level quests are drawn for");
  t.Method("CreateQuest", &ProgressionShowcase::CreateQuest);
  t.Method("CreateQuestPayingRequirement", &ProgressionShowcase::CreateQuestPayingRequirement);
  t.Method("ProgressQuestNamed", &ProgressionShowcase::ProgressQuestNamed);
  t.Method("ActivatePowerUp", &ProgressionShowcase::ActivatePowerUp);
  t.Method("ToggleHapticFeedback", &ProgressionShowcase::ToggleHapticFeedback);
  t.Method("TapVibrate", &ProgressionShowcase::TapVibrate);
  t.Method("RaisePlayerLevel", &ProgressionShowcase::RaisePlayerLevel);
}};

// Limits how many callback lines are kept, so the power-up label cannot grow without end.
constexpr std::size_t kKeptEvents = 4;

// The precision is passed through the asterisk in the format, so 1.5 with 2 decimals gives "1.50",
// where std::to_string would give six decimals.
std::string Fixed(double value, int decimals) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, value);
  return buffer;
}

// The comparison keeps an unchanged text from being set again every frame. An unset label is
// skipped, though its text has already been built by the caller.
void Show(const engine::Ref<engine::UILabel>& label, const std::string& text) {
  if (label && label->text != text) label->SetText(text);
}

}  // namespace

// May return null when the field is empty and no instance is kept; the callers then do nothing or
// show an empty text.
QuestManager* ProgressionShowcase::Quests() const {
  return questManager ? questManager.Get() : QuestManager::Instance.Get();
}

HapticFeedbackController* ProgressionShowcase::Haptics() const {
  return hapticFeedback ? hapticFeedback.Get() : HapticFeedbackController::Instance.Get();
}

// Differs from CreateQuestPayingRequirement only in the second argument, 0 here and 1 there. The
// level is read at the press, so raising it affects later draws.
void ProgressionShowcase::CreateQuest() {
  if (QuestManager* qm = Quests()) qm->CreateQuest(playerLevel, 0);
}

void ProgressionShowcase::CreateQuestPayingRequirement() {
  if (QuestManager* qm = Quests()) qm->CreateQuest(playerLevel, 1);
}

void ProgressionShowcase::ProgressQuestNamed(std::string questId) {
  if (QuestManager* qm = Quests()) qm->UpdateQuestProgress(questId);
}

// Touches only the number used for the next draw and shown in the quest label; no manager is told.
void ProgressionShowcase::RaisePlayerLevel() { ++playerLevel; }

void ProgressionShowcase::ActivatePowerUp(int index) {
  if (!powerUpController) return;
  PowerUpController& controller = *powerUpController;
  // The name is copied because the callbacks run after this method may have returned. An index the
  // controller rejects gets "?" as its name and is still passed on.
  const std::string name = controller.IsValidPowerUp(index) ? controller.powerUp[index].skillName : "?";
  const engine::Engine& engine = GetEngine();
  // Times in the reports count from the press: pressed at game time 12.0 and ended at 17.25, the
  // line reads "ended at 5.25 s".
  const double started = engine.GetTime().GameTime();
  // The start time is held by value but the engine by reference, so the engine has to outlive the
  // callbacks.
  auto at = [&engine, started] { return Fixed(engine.GetTime().GameTime() - started, 2) + " s"; };
  controller.ActivePowerUp(
      index, engine::Callback<>::FromCallable([this, name] { Report(name + " started"); }, this),
      engine::Callback<>::FromCallable([this, name, at] { Report(name + " warning at " + at()); }, this),
      engine::Callback<>::FromCallable([this, name, at] { Report(name + " ended at " + at()); }, this));
}

void ProgressionShowcase::ToggleHapticFeedback() {
  HapticFeedbackController* haptics = Haptics();
  if (!haptics) return;
  // The controller's own flag decides the direction, so the toggle stays right when something else
  // has switched it.
  if (haptics->IsHapticFeedbackEnabled()) {
    haptics->DisableHapticFeedback();
  } else {
    haptics->EnableHapticFeedback();
  }
}

void ProgressionShowcase::TapVibrate() {
  if (HapticFeedbackController* haptics = Haptics()) haptics->TapVibrate();
}

void ProgressionShowcase::Report(std::string event) {
  powerUpEvents_.push_back(std::move(event));
  // Dropping the front keeps the list oldest first: after A, B, C, D, adding E leaves B, C, D, E.
  // One entry is added per call, so removing one is enough.
  if (powerUpEvents_.size() > kKeptEvents) powerUpEvents_.erase(powerUpEvents_.begin());
}

void ProgressionShowcase::OnLateUpdate() {
  Show(questText, QuestState());
  Show(skillText, SkillState());
  Show(powerUpText, PowerUpState());
  Show(hapticText, HapticState());
  Show(levelText, LevelState());
  Show(returnText, ReturnState());
}

std::string ProgressionShowcase::QuestState() const {
  const QuestManager* found = Quests();
  if (!found) return "";
  const QuestManager& qm = *found;
  const int n = qm.GetNumberOfActiveQuest();
  std::string text = "Active " + std::to_string(n) + " of " + std::to_string(qm.maximumNumberOfActiveQuest) +
                     "   (drawn for level " + std::to_string(playerLevel) + ")";
  for (int q = 0; q < n; ++q) {
    // A slot among the active quests and the quest's place in the editor list are different
    // numbers. The range check below keeps a slot without a valid entry from indexing the list,
    // and "?" is shown instead.
    const int e = qm.GetEditorQuestIndex(q);
    const bool known = e >= 0 && e < static_cast<int>(qm.quests.size());
    text += "\nSlot " + std::to_string(q) + ": " + (known ? qm.quests[e].questID : std::string("?")) + "  step " +
            std::to_string(qm.GetSubQuestId(q) + 1) + "/" + std::to_string(qm.GetNumberOfSubQuest(q)) + "  " +
            std::to_string(qm.GetCurrentProgressionOfQuest(q)) + "/" +
            std::to_string(qm.GetAchievementRequiredForQuest(q)) + "  pays " +
            std::to_string(qm.GetRewardAmountForQuest(q));
  }
  // Only slot 0 gets this extra line, with the reward key and amount of its current sub-quest, and
  // slot 0 exists only when a quest is active. The sub-quest index is zero-based here, while the
  // rows above add 1, so index 0 of 3 reads "step 1/3".
  if (n > 0) {
    const int s = qm.GetSubQuestId(0);
    text += "\n" + qm.SubQuestRewardKey(0, s) + " = " + std::to_string(qm.GetRewardAmountForSubQuest(0, s));
  }
  return text;
}

std::string ProgressionShowcase::SkillState() const {
  if (!skillTree) return "";
  const SkillTree& tree = *skillTree;
  std::string text;
  for (int i = 0; i < tree.GetTotalNumberOfSkill(); ++i) {
    if (i > 0) text += "\n";
    // A negative cost is read as having no next level and shows "maximum"; a cost of zero is still
    // printed as a price.
    const double cost = tree.GetUpgradeCostForNextLevel(i);
    text += tree.GetSkillName(i) + " (" + (tree.IsIncreaseByPercentage(i) ? "percentage" : "linear") + ")  level " +
            std::to_string(tree.GetCurrentLevelOfSkill(i)) + "/" + std::to_string(tree.GetMaximumLevelOfSkill(i)) +
            "  stat " + Fixed(tree.GetCurrentStatOfSkill(i), 2) + "  next " +
            (cost < 0.0 ? std::string("maximum") : Fixed(cost, 2));
  }
  return text;
}

std::string ProgressionShowcase::PowerUpState() const {
  if (!powerUpController) return "";
  std::string text;
  for (const PowerUp& p : powerUpController->powerUp) {
    if (!text.empty()) text += "\n";
    // Remaining time alone decides whether the row reads as active, so the warning mark appears
    // only while time is left.
    const bool active = p.remainingTimeForPowerUp > 0.0f;
    text += p.skillName + (p.isStackable ? " (stacks)" : "") + ": ";
    text += active ? Fixed(p.remainingTimeForPowerUp, 1) + " s left" + (p.IsPreWarningEventTriggered ? "  ending!" : "")
                   : std::string("off");
  }
  // The kept reports follow the rows, oldest first.
  for (const std::string& e : powerUpEvents_) text += "\n" + e;
  return text;
}

std::string ProgressionShowcase::HapticState() const {
  const HapticFeedbackController* haptics = Haptics();
  if (!haptics) return "";
  // The request count comes from the vibration service rather than the controller, and reads 0
  // when there is no such service.
  const engine::Vibration* vibration = GetEngine().Service<engine::Vibration>();
  return std::string("Vibration ") + (haptics->IsHapticFeedbackEnabled() ? "on" : "off") + "   vibration requests: " +
         std::to_string(vibration ? vibration->RequestCount() : 0);
}

std::string ProgressionShowcase::LevelState() const {
  if (!levelManager) return "";
  const LevelManager& lm = *levelManager;
  const int level = lm.GetCurrentLevel();
  // Levels are numbered from 0, so a maxLevel of 10 is shown as "0..9".
  std::string text = "Level index " + std::to_string(level) + " of 0.." + std::to_string(lm.maxLevel - 1) +
                     "   progression " + Fixed(lm.GetLevelProgression(), 2);
  // Asked only for a level the catalogue has, so a frame's refresh never logs.
  const LevelInfoContainer* catalogue = lm.levelInfoContainer.Get();
  // The null test comes first because the size is read through the same pointer, and the lower
  // bound is tested as well since the level is a signed number.
  if (catalogue && level >= 0 && level < static_cast<int>(catalogue->levelInfos.size())) {
    text += "\n" + std::to_string(lm.GetNumberOfColorGunForCurrentLevel()) + " colour guns, rounds of " +
            Fixed(lm.GetDurationOfEachRoundForCurrentLevel(), 0) + " s";
  }
  return text;
}

std::string ProgressionShowcase::ReturnState() const {
  const UserRetensionManager* found = returnManager.Get();
  if (!found) return "";
  const UserRetensionManager& m = *found;
  std::string text = std::string("F6: 2 h away   reward allowed ") + (m.IsUserAllowedToBeRewarded() ? "yes" : "no") +
                     ", pause kept " + (m.IsUserBeAwrdedForReturn() ? "yes" : "no");
  // The panel part is added only while the panel is up: the amount on offer until it is picked,
  // then "paying".
  if (m.IsShowingAwardPanel()) text += m.IsAwardPicked() ? "   paying" : "   claim " + std::to_string(m.ShownReward());
  return text;
}

}  // namespace com::orvane::gameplay
