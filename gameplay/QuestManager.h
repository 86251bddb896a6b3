#pragma once
// The player's active quests, drawn from a designer catalogue into numbered slots and split into
// chains of sub-quests with growing requirements and rewards. Every value lives in the settings store
// under keys built from fixed prefixes and number tags; that key layout is a stored format and stays
// exactly as it is. A completed quest leaves its slot and the later quests move up one place.
// One instance lives for the whole run.

#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "gameplay/Quest.h"

namespace com::orvane::gameplay {

class QuestManager final : public engine::ComponentOf<QuestManager> {
 public:
  static inline engine::Ref<QuestManager> Instance;

  // Editor values.
  int maximumNumberOfActiveQuest = 3;
  std::vector<Quest> quests;

  // Key parts, fixed at construction (the reward prefix has no trailing underscore).
  const std::string QUEST_INFO = "QUEST_INFO_";
  const std::string NUMBER_OF_ACTIVE_QUEST = "NUMBER_OF_ACTIVE_QUEST";
  const std::string NUMBER_OF_SUBQUEST = "NUMBER_OF_SUBQUEST";
  const std::string SUB_QUEST_PROGRESSION = "SUB_QUEST_PROGRESSION_";
  const std::string SUB_QUEST_ACHIEVEMENT = "SUB_QUEST_ACHIEVEMENT_";
  const std::string SUB_QUEST_REWARD = "SUB_QUEST_REWARD";

  // Draws a quest the caller's level allows into the next free slot. A non-zero requested reward
  // makes each sub-quest pay its own requirement.
  void CreateQuest(int t_CurrentLevel, int t_RequestedReward);
  void ResetAllQuest();

  // One step of progress for the current sub-quest of a slot, or of the first slot whose quest has
  // this id.
  void UpdateQuestProgress(int t_QuestId);
  void UpdateQuestProgress(const std::string& t_QuestId);

  int GetNumberOfActiveQuest() const;
  int GetNumberOfSubQuest(int t_QuestIndex) const;
  int GetEditorQuestIndex(int t_QuestIndex) const;
  // The current sub-quest is the first one, in index order, that is not complete.
  int GetSubQuestId(int t_QuestIndex) const;
  int GetCurrentProgressionOfQuest(int t_QuestId) const;
  int GetAchievementRequiredForQuest(int t_QuestIndex) const;
  int GetRewardAmountForQuest(int t_QuestIndex) const;
  int GetCurrentProgressionOfSubQuest(int t_QuestIndex, int t_SubQuestIndex) const;
  int GetAchievementRequiredOfSubQuest(int t_QuestIndex, int t_SubQuestIndex) const;
  int GetRewardAmountForSubQuest(int t_QuestIndex, int t_SubQuestIndex) const;
  bool IsSubQuestComplete(int t_QuestIndex, int t_SubQuestIndex) const;
  bool IsAllSubQuestComplete(int t_QuestIndex) const;
  bool IsQuestComplete(int t_QuestIndex) const;
  bool IsAllQuestsComplete() const;

  // "(" + k + ")_", the number tag of slot and sub-quest keys.
  std::string FormatedQuestID(int t_Number) const;

  // The stored keys of a slot and of one of its sub-quests.
  std::string EditorQuestIndexKey(int t_QuestIndex) const;
  std::string QuestCompleteKey(int t_QuestIndex) const;
  std::string NumberOfSubQuestKey(int t_QuestIndex) const;
  std::string SubQuestCompleteKey(int t_QuestIndex, int t_SubQuestIndex) const;
  std::string SubQuestProgressionKey(int t_QuestIndex, int t_SubQuestIndex) const;
  std::string SubQuestAchievementKey(int t_QuestIndex, int t_SubQuestIndex) const;
  std::string SubQuestRewardKey(int t_QuestIndex, int t_SubQuestIndex) const;

  void OnCreate() override;

 private:
  void SetNumberOfActiveQuest(int t_NumberOfActiveQuest);
  void UpdateProgression(int t_QuestIndex, int t_SubQuestIndex, int t_CurrentProgression);
  // The first open sub-quest of a slot, or -1 when there is none.
  int CurrentSubQuest(int t_QuestIndex) const;
  // Removes a completed slot: the later slots move up one place and the active count drops.
  void RemoveQuest(int t_QuestIndex);
  void CopySlot(int t_From, int t_To);
  void ClearSlot(int t_QuestIndex);
};

}  // namespace com::orvane::gameplay
