/*
 * Checks how a quest manager draws quests from a catalogue into numbered slots, counts progress
 * through their sub-quests, and keeps that state as integers in a key-value store. Each test
 * builds a fixture with its own catalogue and slot limit, draws quests, advances them and reads
 * the outcome back through the manager's getters or straight from the store. The active count in
 * the store decides which slot the next draw fills, so the fixtures rewind that count to repeat a
 * random draw in the same slot. Later tests damage the store or the catalogue on purpose and check
 * what the manager still does.
 */
#include "gameplay/QuestManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "GameplayTestSupport.h"

namespace com::orvane::gameplay {
namespace {

// The short parameters follow the order of the fields below: r and w are the requirement and
// reward of sub-quest 0, a and b their growth per sub-quest. With r = 10 and a = 0.5 the
// requirements run 10, 15, 20.
Quest MakeQuest(std::string id, int requiredLevel, int r, int w, int maxSub, float a, float b) {
  Quest q;
  q.questID = std::move(id);
  q.requiredLevel = requiredLevel;
  q.requiredNumberOfAchievement = r;
  q.questReward = w;
  q.maximumSubQuestLevel = maxSub;
  q.achievementScalingThroughLevel = a;
  q.questRewardScalingThroughLevel = b;
  return q;
}

// The catalogue and the slot limit are set in the callback given to Make. The catalogue is moved
// out of the constructor's parameter there, so it can be filled in from that parameter once.
struct QuestFixture : test::GameplayEngine {
  QuestManager& qm;
  explicit QuestFixture(std::vector<Quest> catalogue, int slots = 3)
      : qm(Make<QuestManager>("quests", [&](QuestManager& m) {
          m.quests = std::move(catalogue);
          m.maximumNumberOfActiveQuest = slots;
        })) {}

  // Draws until the new slot has `m` sub-quests (the count is random), resetting in between: the
  // draws leave only the last one stored.
  void CreateWithSubQuests(int m, int level = 1, int requestedReward = 0) {
    // The active count is also the index of the slot the next draw fills, so n must be read before
    // drawing.
    const int n = qm.GetNumberOfActiveQuest();
    for (int attempt = 0; attempt < 200; ++attempt) {
      qm.CreateQuest(level, requestedReward);
      if (qm.GetNumberOfSubQuest(n) == m) return;
      // Putting the count back to n makes the next attempt overwrite slot n instead of filling
      // slot n + 1 and running into the slot limit.
      store.SetInt("NUMBER_OF_ACTIVE_QUEST", n);
    }
    // FAIL returns from this helper alone. The calling test is marked failed but carries on with
    // whatever the last draw left.
    FAIL() << "no draw gave " << m << " sub-quests";
  }
  void Progress(int slot, int steps) {
    for (int i = 0; i < steps; ++i) qm.UpdateQuestProgress(slot);
  }
};

TEST(QuestManager, StoredKeysAreExactlyTheStoredFormat) {
  QuestFixture f({MakeQuest("Jab", 0, 10, 100, 4, 0.5f, 0.25f)});
  EXPECT_EQ(f.qm.FormatedQuestID(0), "(0)_");
  EXPECT_EQ(f.qm.FormatedQuestID(12), "(12)_");
  EXPECT_EQ(f.qm.EditorQuestIndexKey(0), "QUEST_INFO_(0)_EditorQuestIndex");
  EXPECT_EQ(f.qm.QuestCompleteKey(0), "QUEST_INFO_(0)_IsComplete");
  EXPECT_EQ(f.qm.NumberOfSubQuestKey(0), "QUEST_INFO_(0)_NUMBER_OF_SUBQUEST");
  EXPECT_EQ(f.qm.SubQuestCompleteKey(0, 2), "QUEST_INFO_(0)_(2)_IsComplete");
  EXPECT_EQ(f.qm.SubQuestProgressionKey(0, 2), "SUB_QUEST_PROGRESSION_(0)_(2)_TRACKER");
  EXPECT_EQ(f.qm.SubQuestAchievementKey(0, 2), "SUB_QUEST_ACHIEVEMENT_(0)_(2)_TRACKER");
  // No underscore between the reward prefix and the slot tag.
  EXPECT_EQ(f.qm.SubQuestRewardKey(0, 2), "SUB_QUEST_REWARD(0)_(2)_AMOUNT");

  // A drawn quest writes exactly these keys, and nothing else.
  f.CreateWithSubQuests(3);
  // The snapshot is compared as a list, so the expected keys stand in its sorted order, where "("
  // comes before letters. Rejected draws with fewer sub-quests write a subset of these keys and
  // leave no extra ones behind.
  std::vector<std::string> keys;
  for (const auto& [key, value] : f.store.Snapshot()) keys.push_back(key);
  const std::vector<std::string> expected = {
      "NUMBER_OF_ACTIVE_QUEST",
      "QUEST_INFO_(0)_(0)_IsComplete",
      "QUEST_INFO_(0)_(1)_IsComplete",
      "QUEST_INFO_(0)_(2)_IsComplete",
      "QUEST_INFO_(0)_EditorQuestIndex",
      "QUEST_INFO_(0)_IsComplete",
      "QUEST_INFO_(0)_NUMBER_OF_SUBQUEST",
      "SUB_QUEST_ACHIEVEMENT_(0)_(0)_TRACKER",
      "SUB_QUEST_ACHIEVEMENT_(0)_(1)_TRACKER",
      "SUB_QUEST_ACHIEVEMENT_(0)_(2)_TRACKER",
      "SUB_QUEST_PROGRESSION_(0)_(0)_TRACKER",
      "SUB_QUEST_PROGRESSION_(0)_(1)_TRACKER",
      "SUB_QUEST_PROGRESSION_(0)_(2)_TRACKER",
      "SUB_QUEST_REWARD(0)_(0)_AMOUNT",
      "SUB_QUEST_REWARD(0)_(1)_AMOUNT",
      "SUB_QUEST_REWARD(0)_(2)_AMOUNT",
  };
  EXPECT_EQ(keys, expected);
  // Sub-quest 2 has grown by two steps: the reward is 100 + 2 x 25 = 150 and the requirement 10 +
  // 2 x 5 = 20.
  EXPECT_EQ(f.store.GetInt("SUB_QUEST_REWARD(0)_(2)_AMOUNT"), 150);
  EXPECT_EQ(f.store.GetInt("SUB_QUEST_ACHIEVEMENT_(0)_(2)_TRACKER"), 20);
}

struct ScalingCase {
  const char* name;
  int base;
  float factor;
  std::vector<int> expected;  // sub-quests 0, 1, 2, ...
};

// Sub-quest s gets the base plus s steps of base x factor, with a fraction rounded up. For 7 and
// 0.3 the raw values 9.1, 11.2 and 13.3 become 10, 12 and 14. Rounding goes up when shrinking too:
// 10 - 2.5 = 7.5 becomes 8.
TEST(QuestManager, RequirementAndRewardTablesAreFormedInSinglePrecision) {
  const ScalingCase cases[] = {
      {"halves", 10, 0.5f, {10, 15, 20}},
      {"quarters of the reward", 100, 0.25f, {100, 125, 150}},
      // 0.1f x 10 is exactly 1 in single precision; in double it is a little above, and three
      // times it would round up to 4.
      {"a tenth", 10, 0.1f, {10, 11, 12, 13}},
      // A fraction rounds up: 7 x 0.3f = 2.1 a step.
      {"rounded up", 7, 0.3f, {7, 10, 12, 14}},
      {"no growth", 5, 0.0f, {5, 5, 5}},
      {"shrinking", 10, -0.25f, {10, 8, 5}},
  };
  for (const ScalingCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int m = static_cast<int>(c.expected.size());
    // The same base and factor serve requirement and reward, so one expected table checks both.
    // The maximum of m + 1 lets a draw of m sub-quests come up.
    QuestFixture f({MakeQuest("Q", 0, c.base, c.base, m + 1, c.factor, c.factor)});
    f.CreateWithSubQuests(m);
    for (int s = 0; s < m; ++s) {
      EXPECT_EQ(f.qm.GetAchievementRequiredOfSubQuest(0, s), c.expected[s]) << "sub-quest " << s;
      EXPECT_EQ(f.qm.GetRewardAmountForSubQuest(0, s), c.expected[s]) << "sub-quest " << s;
      EXPECT_TRUE(f.log.Contains(engine::LogLevel::Info, "Required Achievement : " + std::to_string(c.expected[s])));
    }
  }
}

TEST(QuestManager, ARequestedRewardMakesEachSubQuestPayItsRequirement) {
  QuestFixture f({MakeQuest("Jab", 0, 10, 100, 4, 0.5f, 0.25f)});
  // The 7 acts as a switch and is not itself paid out: the requirements are 10, 15 and 20, and the
  // rewards take those values instead of the catalogue's 100, 125 and 150.
  f.CreateWithSubQuests(3, 1, 7);
  for (int s = 0; s < 3; ++s) {
    EXPECT_EQ(f.qm.GetRewardAmountForSubQuest(0, s), f.qm.GetAchievementRequiredOfSubQuest(0, s));
  }
  EXPECT_EQ(f.qm.GetRewardAmountForSubQuest(0, 2), 20);
}

TEST(QuestManager, AFreshStoreHasNoQuestsAndTheyAreNotAllComplete) {
  QuestFixture f({MakeQuest("Jab", 0, 3, 10, 2, 0, 0)}, 1);
  EXPECT_EQ(f.qm.GetNumberOfActiveQuest(), 0);
  // The answer depends on the slot limit and not on the active count, which is 0 in both checks:
  // with one slot that holds no completed quest it is false, with no slots at all it is true.
  EXPECT_FALSE(f.qm.IsAllQuestsComplete());
  EXPECT_EQ(f.qm.GetSubQuestId(0), 0);
  EXPECT_EQ(f.qm.GetRewardAmountForQuest(0), 0);
  EXPECT_TRUE(f.qm.IsAllSubQuestComplete(0));  // no sub-quests
  f.qm.maximumNumberOfActiveQuest = 0;
  EXPECT_TRUE(f.qm.IsAllQuestsComplete());
}

TEST(QuestManager, SubQuestsCompleteInOrderAndTheLastCompletesTheQuest) {
  QuestFixture f({MakeQuest("Jab", 0, 2, 10, 4, 0.5f, 0.5f)}, 1);
  f.CreateWithSubQuests(2);  // requirements 2 and 3
  // The steps are split to stop on both sides of each boundary: 1 of 2, then 2 of 2, then 2 of 3,
  // then 3 of 3.
  f.Progress(0, 1);
  EXPECT_EQ(f.qm.GetCurrentProgressionOfQuest(0), 1);
  EXPECT_EQ(f.qm.GetSubQuestId(0), 0);
  f.Progress(0, 1);
  EXPECT_TRUE(f.qm.IsSubQuestComplete(0, 0));
  EXPECT_EQ(f.qm.GetSubQuestId(0), 1);
  // The per-quest getters follow the current sub-quest, now number 1: requirement 2 + 1 = 3 and
  // reward 10 + 5 = 15.
  EXPECT_EQ(f.qm.GetAchievementRequiredForQuest(0), 3);
  EXPECT_EQ(f.qm.GetRewardAmountForQuest(0), 15);
  f.Progress(0, 2);
  EXPECT_EQ(f.qm.GetNumberOfActiveQuest(), 1);
  f.Progress(0, 1);
  // With one slot nothing moves: the completed quest's keys stay behind an active count of 0.
  EXPECT_EQ(f.qm.GetNumberOfActiveQuest(), 0);
  EXPECT_TRUE(f.qm.IsQuestComplete(0));
  EXPECT_TRUE(f.qm.IsAllQuestsComplete());
  EXPECT_EQ(f.qm.GetCurrentProgressionOfSubQuest(0, 1), 3);
  // The next draw overwrites them.
  f.qm.CreateQuest(1, 0);
  // The new quest is random in its number of sub-quests, so the checks use the quest's flag and
  // sub-quest 0, which every draw has.
  EXPECT_EQ(f.qm.GetNumberOfActiveQuest(), 1);
  EXPECT_FALSE(f.qm.IsQuestComplete(0));
  EXPECT_EQ(f.qm.GetCurrentProgressionOfSubQuest(0, 0), 0);
}

// Three quests of different sizes, each slot's values told apart by its requirement.
struct ThreeSlots : QuestFixture {
  // The requirements are 1 for A, 2 and 4 for B, and 3, 6 and 9 for C; the rewards are 10, then 20
  // and 40, then 30, 60 and 90. A value read from a slot therefore shows which quest it came from.
  ThreeSlots()
      : QuestFixture({MakeQuest("A", 0, 1, 10, 2, 0, 0), MakeQuest("B", 0, 2, 20, 3, 1, 1),
                      MakeQuest("C", 0, 3, 30, 4, 1, 1)}) {
    // Draw A, B and C into slots 0, 1 and 2 (the draw is random: keep what matches).
    for (int want = 0; want < 3; ++want) {
      for (int attempt = 0; attempt < 200; ++attempt) {
        qm.CreateQuest(1, 0);
        const int slot = qm.GetNumberOfActiveQuest() - 1;
        const int subs[] = {1, 2, 3};
        if (qm.GetEditorQuestIndex(slot) == want && qm.GetNumberOfSubQuest(slot) == subs[want]) break;
        // A draw that does not match is taken back by lowering the count to its slot. If all
        // attempts missed, the total would stay below 3, which the first test using this fixture
        // asserts against.
        store.SetInt("NUMBER_OF_ACTIVE_QUEST", slot);
      }
    }
  }
};

TEST(QuestManager, ACompletedFirstQuestMovesTheLaterSlotsUpWithTheirProgress) {
  ThreeSlots f;
  ASSERT_EQ(f.qm.GetNumberOfActiveQuest(), 3);
  // Slots 1 and 2 are advanced before A completes, because completing A renumbers them.
  f.Progress(1, 3);  // B: sub-quest 0 (needs 2) complete, sub-quest 1 at 1 of 4
  f.Progress(2, 1);  // C: 1 of 3
  f.Progress(0, 1);  // A completes
  EXPECT_EQ(f.qm.GetNumberOfActiveQuest(), 2);
  // Slot 0 is the former slot 1, progress, requirements and rewards included.
  EXPECT_EQ(f.qm.GetEditorQuestIndex(0), 1);
  EXPECT_EQ(f.qm.GetNumberOfSubQuest(0), 2);
  EXPECT_TRUE(f.qm.IsSubQuestComplete(0, 0));
  EXPECT_EQ(f.qm.GetSubQuestId(0), 1);
  EXPECT_EQ(f.qm.GetCurrentProgressionOfSubQuest(0, 1), 1);
  EXPECT_EQ(f.qm.GetAchievementRequiredOfSubQuest(0, 1), 4);
  EXPECT_EQ(f.qm.GetRewardAmountForSubQuest(0, 1), 40);
  // Slot 1 is the former slot 2.
  EXPECT_EQ(f.qm.GetEditorQuestIndex(1), 2);
  EXPECT_EQ(f.qm.GetNumberOfSubQuest(1), 3);
  EXPECT_EQ(f.qm.GetCurrentProgressionOfQuest(1), 1);
  EXPECT_EQ(f.qm.GetAchievementRequiredOfSubQuest(1, 2), 9);
  // Slot 2 is cleared to zeros.
  EXPECT_EQ(f.qm.GetEditorQuestIndex(2), 0);
  EXPECT_EQ(f.qm.GetNumberOfSubQuest(2), 0);
  for (int s = 0; s < 3; ++s) {
    // The fallback of -1 tells a stored 0 from an absent key: clearing a slot writes zeros and
    // does not delete its keys.
    EXPECT_EQ(f.store.GetInt(f.qm.SubQuestAchievementKey(2, s), -1), 0);
    EXPECT_EQ(f.store.GetInt(f.qm.SubQuestRewardKey(2, s), -1), 0);
    EXPECT_EQ(f.store.GetInt(f.qm.SubQuestProgressionKey(2, s), -1), 0);
  }
  // By name, the quests are found in their new slots.
  f.qm.UpdateQuestProgress(std::string("C"));
  EXPECT_EQ(f.qm.GetCurrentProgressionOfQuest(1), 2);
}

TEST(QuestManager, ACompletedLastQuestClearsOnlyItsSlot) {
  ThreeSlots f;
  f.Progress(1, 1);
  // Taken after B has made a step, so that the comparison below covers a progress value other than
  // zero.
  const auto before = f.store.Snapshot();
  // C's requirements are 3, 6 and 9, so 18 steps in all complete it. The last step of the final
  // call is the one that clears the slot; one more would be refused as an invalid index.
  f.Progress(2, 3);  // C's first sub-quest completes; the quest has two more
  f.Progress(2, 6);
  f.Progress(2, 9);
  EXPECT_EQ(f.qm.GetNumberOfActiveQuest(), 2);
  EXPECT_EQ(f.qm.GetEditorQuestIndex(2), 0);
  EXPECT_EQ(f.qm.GetNumberOfSubQuest(2), 0);
  EXPECT_FALSE(f.qm.IsQuestComplete(2));  // cleared after it was flagged
  // Slots 0 and 1 are as they were.
  for (const auto& [key, value] : before) {
    // The tag is matched anywhere in the key, so it leaves out slot 2 and also the keys of a
    // sub-quest 2 in another slot, such as rejected draws may have left. The active count is left
    // out because it drops from 3 to 2.
    if (key.find("(2)_") != std::string::npos || key == "NUMBER_OF_ACTIVE_QUEST") continue;
    // No stored value here is -7, so a deleted key fails the check as a changed one does.
    EXPECT_EQ(f.store.GetInt(key, -7), std::get<int>(value)) << key;
  }
}

TEST(QuestManager, ProgressByNameGoesToTheFirstMatchingSlotOnly) {
  // With one catalogue entry both slots hold the same quest, and a requirement of 5 keeps a single
  // step from completing it and moving the slots.
  QuestFixture f({MakeQuest("X", 0, 5, 10, 2, 0, 0)});
  f.qm.CreateQuest(1, 0);
  f.qm.CreateQuest(1, 0);
  f.qm.UpdateQuestProgress(std::string("X"));
  EXPECT_EQ(f.qm.GetCurrentProgressionOfQuest(0), 1);
  EXPECT_EQ(f.qm.GetCurrentProgressionOfQuest(1), 0);
  const auto before = f.store.Snapshot();
  f.qm.UpdateQuestProgress(std::string("x"));  // case-sensitive: no match, nothing changes
  f.qm.UpdateQuestProgress(std::string("Y"));
  EXPECT_EQ(f.store.Snapshot(), before);
}

TEST(QuestManager, OnlyQuestsTheLevelAllowsAreDrawnAndTheSlotsHaveALimit) {
  QuestFixture f({MakeQuest("Late", 5, 1, 1, 2, 0, 0), MakeQuest("Early", 1, 1, 1, 2, 0, 0)}, 3);
  for (int i = 0; i < 3; ++i) f.qm.CreateQuest(2, 0);
  // Index 1 is "Early". At level 2 "Late", which needs 5, may not be drawn, and index 0 would give
  // it away.
  for (int q = 0; q < 3; ++q) EXPECT_EQ(f.qm.GetEditorQuestIndex(q), 1);
  const auto before = f.store.Snapshot();
  // Level 9 is enough for both quests, so the refusal can come from the slot limit alone.
  f.qm.CreateQuest(9, 0);
  EXPECT_TRUE(f.log.Contains(engine::LogLevel::Warning, "Maximum Limit Reached : For creating quest"));
  EXPECT_EQ(f.store.Snapshot(), before);
  f.qm.ResetAllQuest();
  EXPECT_EQ(f.qm.GetNumberOfActiveQuest(), 0);
  for (const auto& [key, value] : f.store.Snapshot()) EXPECT_EQ(std::get<int>(value), 0) << key;
}

TEST(QuestManager, MendsForBadCatalogueStoreAndCallerValues) {
  {
    SCOPED_TRACE("no eligible quest: a warning, nothing stored");
    QuestFixture f({MakeQuest("Late", 5, 1, 1, 2, 0, 0)});
    f.qm.CreateQuest(1, 0);
    EXPECT_TRUE(f.log.Contains(engine::LogLevel::Warning, "No Quest Eligible : For creating quest at level 1"));
    // Even the active count is not written when the draw fails.
    EXPECT_TRUE(f.store.Snapshot().empty());
    QuestFixture empty({});
    empty.qm.CreateQuest(1, 0);
    EXPECT_TRUE(empty.store.Snapshot().empty());
  }
  {
    SCOPED_TRACE("a stored catalogue index out of range skips its slot");
    QuestFixture f({MakeQuest("X", 0, 5, 10, 2, 0, 0)});
    f.qm.CreateQuest(1, 0);
    f.qm.CreateQuest(1, 0);
    // The catalogue has one entry, so 99 lies past its end and -3 below its start. With slot 0
    // skipped, the step goes to slot 1; with both skipped, slot 1 stays at 1.
    f.store.SetInt(f.qm.EditorQuestIndexKey(0), 99);
    f.qm.UpdateQuestProgress(std::string("X"));
    EXPECT_EQ(f.qm.GetCurrentProgressionOfQuest(0), 0);
    EXPECT_EQ(f.qm.GetCurrentProgressionOfQuest(1), 1);
    f.store.SetInt(f.qm.EditorQuestIndexKey(1), -3);
    f.qm.UpdateQuestProgress(std::string("X"));
    EXPECT_EQ(f.qm.GetCurrentProgressionOfQuest(1), 1);
  }
  {
    SCOPED_TRACE("a maximum sub-quest level below 1 acts as 1");
    for (int maxSub : {1, 0, -5, INT_MIN}) {
      QuestFixture f({MakeQuest("X", 0, 5, 10, maxSub, 0, 0)});
      f.qm.CreateQuest(1, 0);
      EXPECT_EQ(f.qm.GetNumberOfSubQuest(0), 1) << maxSub;
    }
  }
  {
    SCOPED_TRACE("requirements and rewards past the int range saturate");
    QuestFixture f({MakeQuest("Big", 0, INT_MAX - 5, INT_MIN + 5, 4, 1.0f, 1.0f),
                    MakeQuest("Inf", 0, 10, 10, 4, std::numeric_limits<float>::infinity(),
                              -std::numeric_limits<float>::infinity())});
    // On the empty store the index reads 0 but the sub-quest count is 0 and not 3, so at least one
    // draw is made. Setting the count to 0 first sends each draw to slot 0.
    while (f.qm.GetEditorQuestIndex(0) != 0 || f.qm.GetNumberOfSubQuest(0) != 3) {
      f.store.SetInt("NUMBER_OF_ACTIVE_QUEST", 0);
      f.qm.CreateQuest(1, 0);
    }
    EXPECT_EQ(f.qm.GetAchievementRequiredOfSubQuest(0, 0), INT_MAX - 5);
    // Doubling INT_MAX - 5 passes the top of the range, and doubling INT_MIN + 5 passes the
    // bottom, so the two stop at opposite limits.
    EXPECT_EQ(f.qm.GetAchievementRequiredOfSubQuest(0, 1), INT_MAX);
    EXPECT_EQ(f.qm.GetAchievementRequiredOfSubQuest(0, 2), INT_MAX);
    EXPECT_EQ(f.qm.GetRewardAmountForSubQuest(0, 1), INT_MIN);
    do {
      f.store.SetInt("NUMBER_OF_ACTIVE_QUEST", 0);
      f.qm.CreateQuest(1, 0);
    } while (f.qm.GetEditorQuestIndex(0) != 1 || f.qm.GetNumberOfSubQuest(0) != 2);
    // Infinity x 0 is not a number: the first sub-quest keeps the base values.
    EXPECT_EQ(f.qm.GetAchievementRequiredOfSubQuest(0, 0), 10);
    EXPECT_EQ(f.qm.GetRewardAmountForSubQuest(0, 0), 10);
    EXPECT_EQ(f.qm.GetAchievementRequiredOfSubQuest(0, 1), INT_MAX);
    EXPECT_EQ(f.qm.GetRewardAmountForSubQuest(0, 1), INT_MIN);
    // A stored progress at the int limit stays there instead of wrapping.
    f.store.SetInt(f.qm.SubQuestProgressionKey(0, 0), INT_MAX);
    // INT_MAX is far above the requirement of 10, so this step completes sub-quest 0. Sub-quest 1
    // is still open, which keeps the quest in its slot and its progress readable.
    f.qm.UpdateQuestProgress(0);
    EXPECT_EQ(f.qm.GetCurrentProgressionOfSubQuest(0, 0), INT_MAX);
    EXPECT_TRUE(f.qm.IsSubQuestComplete(0, 0));
  }
  {
    SCOPED_TRACE("a slot outside 0..n-1 is refused with a log");
    QuestFixture f({MakeQuest("X", 0, 1, 10, 2, 0, 0)});
    f.qm.CreateQuest(1, 0);
    // Leftovers of a one-step quest in slot 1, behind the active count of 1.
    f.store.SetInt(f.qm.NumberOfSubQuestKey(1), 1);
    f.store.SetInt(f.qm.SubQuestAchievementKey(1, 0), 1);
    const auto before = f.store.Snapshot();
    // Slot 1 equals the active count and is the first index past the end; the others cover a gap,
    // a negative index and both ends of the int range.
    for (int slot : {1, 2, -1, INT_MAX, INT_MIN}) {
      f.qm.UpdateQuestProgress(slot);
      EXPECT_TRUE(f.log.Contains(engine::LogLevel::Warning, "Invalid Quest Index : " + std::to_string(slot)));
    }
    // Without the refusal, the leftover in slot 1 would complete and drop the active count of the
    // quest really there.
    EXPECT_EQ(f.store.Snapshot(), before);
    EXPECT_EQ(f.qm.GetNumberOfActiveQuest(), 1);
  }
}

TEST(QuestManager, TheFirstManagerSurvivesAndLaterCopiesRemoveThemselves) {
  QuestFixture f({});
  engine::SceneObject& second = f.engine.CreateObject("second");
  second.AddComponent<QuestManager>();
  // The extra manager's object is looked up after a frame has run, by which time it is gone, while
  // Instance still points to the first.
  f.engine.RunFrame();
  EXPECT_EQ(QuestManager::Instance.Get(), &f.qm);
  EXPECT_EQ(f.engine.FindObject("second"), nullptr);
  EXPECT_TRUE(f.qm.Object().SurvivesSceneLoads());
}

}  // namespace
}  // namespace com::orvane::gameplay
