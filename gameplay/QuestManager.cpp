/*
 * Runs the player's quests entirely from integers in the settings store, with no quest state held
 * in memory. CreateQuest draws a catalogue entry and writes it to the slot after the last active
 * one; UpdateQuestProgress advances the first open sub-quest of a slot, and completing the last
 * one removes the slot. Active quests fill slots 0 to count - 1 without gaps, and creation, lookup
 * by id and removal rely on that. A slot stores the position of its quest in the catalogue, so
 * reordering the catalogue changes which quest a stored slot refers to.
 */
#include "gameplay/QuestManager.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/object/SingleInstance.h"
#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::gameplay {

namespace {

const engine::RegisterRecord<Quest> kQuestType{"Quest", [](auto& t) {
  t.Field("questID", &Quest::questID, "The quest's name; progress can be given to the first active quest with this id");
  t.Field("requiredLevel", &Quest::requiredLevel, "The lowest player level the quest can be drawn at");
  t.Field("requiredNumberOfAchievement", &Quest::requiredNumberOfAchievement,
      "Progress steps the first sub-quest needs");
  t.Field("questReward", &Quest::questReward, "Currency the first sub-quest pays");
  t.Field("maximumSubQuestLevel", &Quest::maximumSubQuestLevel,
      "Sub-quests in the chain are drawn from 1 up to one less than this (1 or less: one)");
  t.Field("achievementScalingThroughLevel", &Quest::achievementScalingThroughLevel,
      "Share of the requirement added per sub-quest further along the chain (0.5: +50% each)");
  t.Field("questRewardScalingThroughLevel", &Quest::questRewardScalingThroughLevel,
      "Share of the reward added per sub-quest further along the chain");
}};

const engine::RegisterComponent<QuestManager> kQuestManagerType{"QuestManager", [](auto& t) {
  t.Field("maximumNumberOfActiveQuest", &QuestManager::maximumNumberOfActiveQuest,
      "How many quests can be active at once (slots)");
  t.Field("quests", &QuestManager::quests, "The quest catalogue that active quests are drawn from");
  t.Method("ResetAllQuest", &QuestManager::ResetAllQuest);
  // The cast picks the slot-index overload; the bare name would be ambiguous.
  t.Method("UpdateQuestProgress", static_cast<void (QuestManager::*)(int)>(&QuestManager::UpdateQuestProgress));
}};

engine::SettingsStore& Store() { return engine::CurrentSettings(); }
// An absent key reads as 0, so a fresh store means no active quests and nothing complete.
int Read(const std::string& key) { return Store().GetInt(key, 0); }
void Write(const std::string& key, int value) { Store().SetInt(key, value); }

// base + ceil((factor x base) x step), the product in single precision as designers' tables are;
// a sum past the int range stops at its end, and a product that is not a number adds nothing.
int ScaledValue(int base, float factor, int step) {
  // Growth is linear from the base, not compounded. Base 10, factor 0.25 and step 3 give 2.5 x 3 =
  // 7.5, rounded up to 8, so 18. Step 0 gives the base itself for any finite factor.
  const float increment = std::ceil((factor * static_cast<float>(base)) * static_cast<float>(step));
  if (std::isnan(increment)) return base;
  // A double holds every int exactly, so the limits below are compared without rounding, which
  // single precision could not do.
  const double sum = static_cast<double>(base) + static_cast<double>(increment);
  if (sum >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (sum <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

}  // namespace

void QuestManager::OnCreate() { engine::single_instance::FirstWinsAndSurvives(Instance, *this); }

std::string QuestManager::FormatedQuestID(int t_Number) const { return '(' + std::to_string(t_Number) + ")_"; }

// Slot 2 gives "QUEST_INFO_(2)_EditorQuestIndex".
std::string QuestManager::EditorQuestIndexKey(int q) const { return QUEST_INFO + FormatedQuestID(q) + "EditorQuestIndex"; }
std::string QuestManager::QuestCompleteKey(int q) const { return QUEST_INFO + FormatedQuestID(q) + "IsComplete"; }
std::string QuestManager::NumberOfSubQuestKey(int q) const {
  return QUEST_INFO + FormatedQuestID(q) + NUMBER_OF_SUBQUEST;
}
// Differs from the quest's own completion key only by the second tag: slot 0, sub-quest 1 gives
// "QUEST_INFO_(0)_(1)_IsComplete".
std::string QuestManager::SubQuestCompleteKey(int q, int s) const {
  return QUEST_INFO + FormatedQuestID(q) + FormatedQuestID(s) + "IsComplete";
}
std::string QuestManager::SubQuestProgressionKey(int q, int s) const {
  return SUB_QUEST_PROGRESSION + FormatedQuestID(q) + FormatedQuestID(s) + "TRACKER";
}
std::string QuestManager::SubQuestAchievementKey(int q, int s) const {
  return SUB_QUEST_ACHIEVEMENT + FormatedQuestID(q) + FormatedQuestID(s) + "TRACKER";
}
// Slot 0, sub-quest 1 gives "SUB_QUEST_REWARD(0)_(1)_AMOUNT".
std::string QuestManager::SubQuestRewardKey(int q, int s) const {
  return SUB_QUEST_REWARD + FormatedQuestID(q) + FormatedQuestID(s) + "AMOUNT";
}

void QuestManager::SetNumberOfActiveQuest(int n) { Write(NUMBER_OF_ACTIVE_QUEST, n); }

void QuestManager::CreateQuest(int t_CurrentLevel, int t_RequestedReward) {
  const int n = GetNumberOfActiveQuest();
  if (n >= maximumNumberOfActiveQuest) {
    engine::Log::Warning("Maximum Limit Reached : For creating quest");
    return;
  }
  std::vector<int> eligible;
  for (int i = 0; i < static_cast<int>(quests.size()); ++i) {
    // Collects catalogue positions, since that is what the slot stores. Quests already active are
    // not left out, so one quest can occupy two slots.
    if (quests[i].requiredLevel <= t_CurrentLevel) eligible.push_back(i);
  }
  // Nothing to draw from: nothing is stored, so no slot holds a quest that is not in the catalogue.
  if (eligible.empty()) {
    engine::Log::Warning("No Quest Eligible : For creating quest at level " + std::to_string(t_CurrentLevel));
    return;
  }
  engine::Random& random = engine::CurrentRandom();
  // The upper bound of Range is exclusive, so the draw stays inside the list.
  const int e = eligible[random.Range(0, static_cast<int>(eligible.size()))];
  const Quest& quest = quests[e];
  // Slots have no gaps, so the active count is also the index of the next free slot.
  const int q = n;
  Write(EditorQuestIndexKey(q), e);
  Write(QuestCompleteKey(q), 0);
  // A maximum of 1 or less (which has no sensible meaning) draws the one sub-quest that 1 draws.
  const int m = quest.maximumSubQuestLevel > 1 ? random.Range(1, quest.maximumSubQuestLevel) : 1;
  Write(NumberOfSubQuestKey(q), m);
  // Every key of the new sub-quests is overwritten, because the slot may still hold values of an
  // earlier quest. Keys of sub-quests beyond m may keep old values, but the stored count keeps the
  // loops away from them.
  for (int s = 0; s < m; ++s) {
    Write(SubQuestCompleteKey(q, s), 0);
    Write(SubQuestProgressionKey(q, s), 0);
    const int required = ScaledValue(quest.requiredNumberOfAchievement, quest.achievementScalingThroughLevel, s);
    engine::Log::Info("Required Achievement : " + std::to_string(required));
    Write(SubQuestAchievementKey(q, s), required);
    // Only whether the requested reward is zero matters, not its size: 1 and 500 both make a
    // sub-quest that needs 18 steps pay 18.
    const int reward = t_RequestedReward != 0
                           ? required
                           : ScaledValue(quest.questReward, quest.questRewardScalingThroughLevel, s);
    Write(SubQuestRewardKey(q, s), reward);
  }
  // Raised last, so the slot counts as active only after all its keys are written.
  SetNumberOfActiveQuest(n + 1);
}

// Writes zeros instead of deleting keys. The count is set to 0 after the loop, which covers only
// the slots active at the start.
void QuestManager::ResetAllQuest() {
  const int n = GetNumberOfActiveQuest();
  for (int t = 0; t < n; ++t) ClearSlot(t);
  SetNumberOfActiveQuest(0);
}

void QuestManager::ClearSlot(int q) {
  Write(EditorQuestIndexKey(q), 0);
  Write(QuestCompleteKey(q), 0);
  // Read before it is zeroed below, as it is the only record of how many sub-quest keys the slot
  // has.
  const int m = GetNumberOfSubQuest(q);
  for (int s = 0; s < m; ++s) {
    Write(SubQuestCompleteKey(q, s), 0);
    Write(SubQuestProgressionKey(q, s), 0);
    Write(SubQuestAchievementKey(q, s), 0);
    Write(SubQuestRewardKey(q, s), 0);
  }
  Write(NumberOfSubQuestKey(q), 0);
}

// Leaves the source as it was. Copying a quest with two sub-quests over one with four leaves the
// old keys of sub-quests 2 and 3 in place, hidden by the new count of 2.
void QuestManager::CopySlot(int from, int to) {
  Write(EditorQuestIndexKey(to), Read(EditorQuestIndexKey(from)));
  Write(QuestCompleteKey(to), Read(QuestCompleteKey(from)));
  const int m = GetNumberOfSubQuest(from);
  for (int s = 0; s < m; ++s) {
    Write(SubQuestCompleteKey(to, s), Read(SubQuestCompleteKey(from, s)));
    Write(SubQuestProgressionKey(to, s), Read(SubQuestProgressionKey(from, s)));
    Write(SubQuestAchievementKey(to, s), Read(SubQuestAchievementKey(from, s)));
    Write(SubQuestRewardKey(to, s), Read(SubQuestRewardKey(from, s)));
  }
  Write(NumberOfSubQuestKey(to), m);
}

void QuestManager::UpdateQuestProgress(int t_QuestId) {
  // A slot that holds no quest must not complete: its removal would drop the active count of the
  // quests that are there.
  if (t_QuestId < 0 || t_QuestId >= GetNumberOfActiveQuest()) {
    engine::Log::Warning("Invalid Quest Index : " + std::to_string(t_QuestId));
    return;
  }
  const int s = CurrentSubQuest(t_QuestId);
  // Without an open sub-quest there is nothing to advance, and the call has no effect.
  if (s < 0) return;
  UpdateProgression(t_QuestId, s, GetCurrentProgressionOfSubQuest(t_QuestId, s));
}

// Resolves the id through the catalogue position stored in each slot. If two slots hold the same
// quest, only the lower one advances; an id that no active quest has is ignored without a log
// entry.
void QuestManager::UpdateQuestProgress(const std::string& t_QuestId) {
  const int n = GetNumberOfActiveQuest();
  for (int t = 0; t < n; ++t) {
    const int e = GetEditorQuestIndex(t);
    // A stored index the catalogue no longer has names no quest.
    if (e < 0 || e >= static_cast<int>(quests.size())) continue;
    if (quests[e].questID == t_QuestId) {
      UpdateQuestProgress(t);
      // Must stop here: the update may have removed slot t and moved the later ones up, so n and t
      // no longer describe the store.
      return;
    }
  }
}

// Stores one more step, then closes the sub-quest and, if it was the last open one, the quest.
// With 3 required, a progression of 2 becomes 3 and closes it; a requirement of 0 or less closes
// on the first step. The next open sub-quest then becomes current by itself, since CurrentSubQuest
// searches on each call.
void QuestManager::UpdateProgression(int q, int s, int p) {
  // Stays at the largest int instead of overflowing.
  const int next = p < std::numeric_limits<int>::max() ? p + 1 : p;
  Write(SubQuestProgressionKey(q, s), next);
  if (GetCurrentProgressionOfSubQuest(q, s) < GetAchievementRequiredOfSubQuest(q, s)) return;
  Write(SubQuestCompleteKey(q, s), 1);
  if (!IsAllSubQuestComplete(q)) return;
  // Written before the removal, which can move the next quest into slot q; written afterwards, it
  // would mark that quest complete.
  Write(QuestCompleteKey(q), 1);
  RemoveQuest(q);
}

void QuestManager::RemoveQuest(int q) {
  const int n = GetNumberOfActiveQuest();
  if (n >= 2 && n > q) {
    // Runs upwards so that each slot is copied before it is overwritten. Removing slot 0 of three
    // copies 1 to 0 and 2 to 1, clears 2 and leaves a count of 2. Removing the last slot only
    // clears it.
    for (int i = q; i < n; ++i) {
      if (i < n - 1) {
        CopySlot(i + 1, i);
      } else {
        ClearSlot(i);
      }
    }
  }
  // With one quest its keys stay in slot 0 behind an active count of 0: the next draw overwrites them.
  SetNumberOfActiveQuest(n - 1);
}

// A slot with no stored sub-quests gives -1, just like one whose sub-quests are all complete.
int QuestManager::CurrentSubQuest(int q) const {
  const int m = GetNumberOfSubQuest(q);
  for (int s = 0; s < m; ++s) {
    if (!IsSubQuestComplete(q, s)) return s;
  }
  return -1;
}

int QuestManager::GetNumberOfActiveQuest() const { return Read(NUMBER_OF_ACTIVE_QUEST); }
int QuestManager::GetNumberOfSubQuest(int q) const { return Read(NumberOfSubQuestKey(q)); }
int QuestManager::GetEditorQuestIndex(int q) const { return Read(EditorQuestIndexKey(q)); }

// Returns 0 both for the first sub-quest and when none is open, so the result alone cannot tell
// the two apart. The three getters below use 0 for "none open" in the same way.
int QuestManager::GetSubQuestId(int q) const {
  const int s = CurrentSubQuest(q);
  return s < 0 ? 0 : s;
}

int QuestManager::GetCurrentProgressionOfQuest(int q) const {
  const int s = CurrentSubQuest(q);
  return s < 0 ? 0 : GetCurrentProgressionOfSubQuest(q, s);
}

int QuestManager::GetAchievementRequiredForQuest(int q) const {
  const int s = CurrentSubQuest(q);
  return s < 0 ? 0 : GetAchievementRequiredOfSubQuest(q, s);
}

int QuestManager::GetRewardAmountForQuest(int q) const {
  const int s = CurrentSubQuest(q);
  return s < 0 ? 0 : GetRewardAmountForSubQuest(q, s);
}

// These read the store without checking the indices; a slot or sub-quest that was never written
// gives 0, or false for the completion test.
int QuestManager::GetCurrentProgressionOfSubQuest(int q, int s) const { return Read(SubQuestProgressionKey(q, s)); }
int QuestManager::GetAchievementRequiredOfSubQuest(int q, int s) const { return Read(SubQuestAchievementKey(q, s)); }
int QuestManager::GetRewardAmountForSubQuest(int q, int s) const { return Read(SubQuestRewardKey(q, s)); }
bool QuestManager::IsSubQuestComplete(int q, int s) const { return Read(SubQuestCompleteKey(q, s)) == 1; }

bool QuestManager::IsAllSubQuestComplete(int q) const {
  const int m = GetNumberOfSubQuest(q);
  int complete = 0;
  for (int s = 0; s < m; ++s) complete += IsSubQuestComplete(q, s) ? 1 : 0;
  // A slot without sub-quests, such as a cleared one, counts as all complete, because 0 equals 0.
  return complete == m;
}

// Reads the flag that UpdateProgression stores and does not look at the sub-quests again.
bool QuestManager::IsQuestComplete(int q) const { return Read(QuestCompleteKey(q)) == 1; }

bool QuestManager::IsAllQuestsComplete() const {
  for (int q = 0; q < maximumNumberOfActiveQuest; ++q) {
    if (!IsQuestComplete(q)) return false;
  }
  return true;
}

}  // namespace com::orvane::gameplay
