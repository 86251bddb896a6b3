/*
 * Checks the skill tree's stat tables, upgrade costs, level limits and answers to bad lookups.
 * Each test builds a tree from hand-made skills, moves levels through the tree or by writing the
 * fixture's store, and compares what the queries return. The store is the shared state: a level is
 * kept there under the skill's name, so a value written directly shows in the next query, and two
 * skills of one name share it.
 */
#include "gameplay/SkillTree.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "GameplayTestSupport.h"

namespace com::orvane::gameplay {
namespace {

// The defaults keep the sums easy: base 10 with factor 0.1 adds 1 a level in linear mode, and cost
// 100 with factor 0.5 gives the 1.5 multiplier in the linear cost table.
Skill MakeSkill(std::string name, bool percentage, int maxLevel = 10, int initial = 0, float base = 10.0f,
                float f = 0.1f, double cost = 100.0, float g = 0.5f) {
  Skill s;
  s.skillName = std::move(name);
  s.initialLevel = initial;
  s.maximumLevel = maxLevel;
  s.stateBaseValue = base;
  s.stateIncreaseFactor = f;
  s.stateIncreaseByPercentage = percentage;
  s.baseCostValue = cost;
  s.costIncreasedFactor = g;
  return s;
}

struct TreeFixture : test::GameplayEngine {
  // The callback holds the parameter by reference and moves from it, so it has to run once and
  // before this method returns.
  SkillTree& Tree(std::vector<Skill> skills) {
    return Make<SkillTree>("tree", [&](SkillTree& t) { t.skill = std::move(skills); });
  }
};

TEST(SkillTree, StatTablesGrowByPercentageOrLinearlyInSinglePrecision) {
  TreeFixture f;
  SkillTree& tree = f.Tree({MakeSkill("Power", true), MakeSkill("Speed", false)});
  struct Row {
    int level;
    float percentage, linear;
  };
  // Percentage: each step adds f x the stat so far; linear: f x the base.
  const Row rows[] = {{-3, 10.0f, 10.0f}, {0, 10.0f, 10.0f}, {1, 11.0f, 11.0f}, {2, 12.1f, 12.0f},
                      {3, 13.31f, 13.0f}, {9, 23.5794773f, 19.0f}};
  // Going through the index for one skill and the name for the other covers both overloads. Level
  // -3 reads as level 0.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.level);
    EXPECT_FLOAT_EQ(tree.GetStatOfLevelAtSkill(0, r.level), r.percentage);
    EXPECT_FLOAT_EQ(tree.GetStatOfLevelAtSkill("Speed", r.level), r.linear);
  }
  // The last level has no stat of its own to ask for, though the skill can stand at it.
  EXPECT_FLOAT_EQ(tree.GetStatOfLevelAtSkill(0, 10), -1.0f);
  // Ten upgrades lead from level 0 to the maximum of 10, where the current stat is 10 x 1.1^10 =
  // 25.937, one step beyond the last level that can be asked for.
  for (int i = 0; i < 10; ++i) tree.UpgradeSkill("Power");
  EXPECT_EQ(tree.GetCurrentLevelOfSkill(0), 10);
  EXPECT_NEAR(tree.GetCurrentStatOfSkill(0), 25.937424f, 1e-4f);
  EXPECT_FLOAT_EQ(tree.GetUpgradeProgression("Power"), 1.0f);
}

TEST(SkillTree, UpgradeCostTablesForBothModesAndOffsetsOutOfRange) {
  TreeFixture f;
  SkillTree& tree = f.Tree({MakeSkill("Linear", false, 10, 0), MakeSkill("Percent", true, 10, 0),
                            MakeSkill("Floor", true, 10, 0, 10, 0.1f, 10.0), MakeSkill("Late", false, 3, 2)});
  // storedLevel is the raw number saved under the skill's name, not the offset from its initial
  // level; cost is the price of the step up from there.
  struct Row {
    int skill;
    int storedLevel;
    double cost;
  };
  // The share i / maximum is a float: 100 x 0.1f is a little above 10.
  const double tenth = 100.0 * static_cast<double>(0.1f);
  // The exponent grows with the step, 0.5 x 2 = 1 here, so this step adds about 20 to the cost
  // before it.
  const double fifth = 100.0 * static_cast<double>(0.2f);
  const Row rows[] = {
      {0, 0, 100.0},
      {0, 1, 250.0},   // 100 + 100 x 1 x 1.5
      {0, 2, 1000.0},  // 250 + 250 x 2 x 1.5
      {1, 0, 100.0},
      {1, 1, 100.0 + std::sqrt(tenth)},
      {1, 2, 100.0 + std::sqrt(tenth) + std::pow(fifth, 1.0)},
      // Below 2 the base x share is raised from 2: 10 x 0.1 = 1 -> 2^0.5.
      {2, 1, 10.0 + std::sqrt(2.0)},
      // Offsets counted from the initial level: below it costs nothing.
      {3, 1, 0.0},
      {3, 2, 100.0},
      {3, 4, 100.0 + 100.0 * 1.5 + 250.0 * 2 * 1.5},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "skill " << r.skill << " level " << r.storedLevel);
    // Writing the store after the tree exists works because the cost is worked out from the level
    // stored at the time of the call.
    f.store.SetInt(tree.GetSkillName(r.skill), r.storedLevel);
    EXPECT_DOUBLE_EQ(tree.GetUpgradeCostForNextLevel(r.skill), r.cost);
  }
  // Relies on the loop having left "Percent" at stored level 2: about 123.16 less 100 and 20
  // leaves the first step's square root, about 3.162278.
  EXPECT_NEAR(tree.GetUpgradeCostForNextLevel(1) - 100.0 - std::pow(fifth, 1.0), 3.162278, 1e-6);
  EXPECT_NE(100.0 + std::sqrt(tenth), 100.0 + std::sqrt(10.0));  // single precision shows

  // At or past the maximum offset: logged, -1.
  for (int level : {10, 11, INT_MAX}) {
    // Cleared on each pass, so that the message found below belongs to this level and not to an
    // earlier one.
    f.log.Clear();
    f.store.SetInt("Linear", level);
    EXPECT_DOUBLE_EQ(tree.GetUpgradeCostForNextLevel(0), -1.0);
    EXPECT_TRUE(f.log.Contains("Already Reached Maximum Level"));
  }
  f.store.SetInt("Late", 5);  // offset 3 of maximum 3
  EXPECT_DOUBLE_EQ(tree.GetUpgradeCostForNextLevel("Late"), -1.0);
  // Taking the initial level 2 from INT_MIN does not fit in an int. The result must still count as
  // below the start and cost 0, not as past the maximum with -1.
  f.store.SetInt("Late", INT_MIN);  // an offset below 0 that does not overflow
  EXPECT_DOUBLE_EQ(tree.GetUpgradeCostForNextLevel("Late"), 0.0);
}

TEST(SkillTree, LevelsStartAtTheInitialLevelAndStayWithinTheirLimits) {
  TreeFixture f;
  // Stored before the tree is built, so that the initial level 2 meets a higher saved level, as
  // with a returning player.
  f.store.SetInt("Kept", 4);
  SkillTree& tree = f.Tree({MakeSkill("Fresh", false, 10, 3), MakeSkill("Kept", false, 10, 2),
                            MakeSkill("Capped", false, 2, 5)});
  EXPECT_EQ(tree.GetCurrentLevelOfSkill("Fresh"), 3);
  EXPECT_EQ(tree.GetCurrentLevelOfSkill("Kept"), 4);  // never lowered
  EXPECT_EQ(tree.GetCurrentLevelOfSkill("Capped"), 2);
  // One maximum message for each of the three surplus upgrades.
  EXPECT_EQ(f.log.Count("The player has already reached the maximum level of : Capped"), 3);

  // "Capped" asks for initial level 5 with a maximum of 2: two of five upgrades took effect and
  // three were logged. This one is refused as well and adds the fourth message.
  tree.UpgradeSkill(2);
  EXPECT_EQ(f.log.Count("The player has already reached the maximum level of : Capped"), 4);
  tree.ResetSkill("Capped");
  // Reset stores 0, not the initial level. The fallback of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(f.store.GetInt("Capped", -1), 0);
  tree.DegradeSkill(2);
  EXPECT_TRUE(f.log.Contains(engine::LogLevel::Warning, "The Skill Level Cannot Be Degrade than 0 : Capped"));
  EXPECT_EQ(tree.GetCurrentLevelOfSkill(2), 0);
  // The initial level is no lower limit: "Fresh" started at 3 and goes down to 2.
  tree.DegradeSkill("Fresh");
  EXPECT_EQ(tree.GetCurrentLevelOfSkill(0), 2);
}

TEST(SkillTree, InvalidIndicesAndUnknownNamesGiveTheirNeutralValues) {
  TreeFixture f;
  SkillTree& tree = f.Tree({MakeSkill("Power", true), MakeSkill("Speed", false)});
  // One past the end, and a negative index treated the same way.
  for (int index : {2, 7, -1, INT_MIN}) {
    SCOPED_TRACE(index);
    EXPECT_EQ(tree.GetSkillName(index), "Invalid SkillIndex");
    EXPECT_EQ(tree.GetCurrentLevelOfSkill(index), -1);
    EXPECT_EQ(tree.GetMaximumLevelOfSkill(index), -1);
    EXPECT_FLOAT_EQ(tree.GetUpgradeProgression(index), -1.0f);
    // By index a bad skill costs 0, while an unknown name gives -1 below; callers cannot test both
    // overloads for the same value.
    EXPECT_DOUBLE_EQ(tree.GetUpgradeCostForNextLevel(index), 0.0);
    EXPECT_FLOAT_EQ(tree.GetCurrentStatOfSkill(index), -1.0f);
    EXPECT_FLOAT_EQ(tree.GetStatOfLevelAtSkill(index, 1), -1.0f);
    EXPECT_FLOAT_EQ(tree.GetBaseValueOfSkill(index), -1.0f);
    EXPECT_FLOAT_EQ(tree.GetIncraseFactorOfSkill(index), -1.0f);
    EXPECT_FALSE(tree.IsIncreaseByPercentage(index));
    tree.UpgradeSkill(index);
    tree.DegradeSkill(index);
    tree.ResetSkill(index);
  }
  // Holds only if the refused calls wrote nothing and if building the tree stores no level for
  // skills whose initial level is 0.
  EXPECT_TRUE(f.store.Snapshot().empty());
  const std::string unknown = "Nobody";
  EXPECT_EQ(tree.GetCurrentLevelOfSkill(unknown), -1);
  EXPECT_EQ(tree.GetMaximumLevelOfSkill(unknown), -1);
  EXPECT_FLOAT_EQ(tree.GetUpgradeProgression(unknown), -1.0f);
  EXPECT_DOUBLE_EQ(tree.GetUpgradeCostForNextLevel(unknown), -1.0);
  EXPECT_FLOAT_EQ(tree.GetCurrentStatOfSkill(unknown), -1.0f);
  EXPECT_FALSE(tree.IsIncreaseByPercentage(unknown));
  tree.UpgradeSkill(unknown);
  EXPECT_TRUE(f.store.Snapshot().empty());
}

TEST(SkillTree, TwoSkillsOfOneNameShareTheirLevelAndNamesActOnTheFirst) {
  TreeFixture f;
  SkillTree& tree = f.Tree({MakeSkill("Twin", false, 3, 0, 1.0f), MakeSkill("Twin", true, 9, 0, 2.0f)});
  // Raises the second twin, yet the first reads level 1 next, since both use the same store key.
  tree.UpgradeSkill(1);
  EXPECT_EQ(tree.GetCurrentLevelOfSkill(0), 1);
  EXPECT_EQ(tree.GetMaximumLevelOfSkill("Twin"), 3);
  EXPECT_FLOAT_EQ(tree.GetBaseValueOfSkill("Twin"), 1.0f);
  // By name the first twin's maximum of 3 applies: from level 1 two of the five calls take effect,
  // although the second twin would allow 9.
  for (int i = 0; i < 5; ++i) tree.UpgradeSkill("Twin");
  EXPECT_EQ(tree.GetCurrentLevelOfSkill(1), 3);  // the first one's maximum stopped it
}

}  // namespace
}  // namespace com::orvane::gameplay
