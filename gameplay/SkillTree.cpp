/*
 * Keeps a level for each skill in the settings store and works out from it, on demand, the stat,
 * the progression and the price of the next upgrade. The tree caches no level: a query reads the
 * store again, and an upgrade, degrade or reset writes the new number back. Name forms turn the
 * name into an index and leave the range check to the index forms, so an unknown name usually
 * travels on as -1 and is refused there. On creation, stored levels below the authored start are
 * raised through the ordinary upgrade path.
 */
#include "gameplay/SkillTree.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/app/Application.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::gameplay {

namespace {

const engine::RegisterRecord<Skill> kSkillType{"Skill", [](auto& t) {
  t.Field("skillName", &Skill::skillName, "The skill's name; its level is stored in the settings under this key");
  t.Field("initialLevel", &Skill::initialLevel, "The level the skill starts at");
  t.Field("maximumLevel", &Skill::maximumLevel, "The highest level it can be upgraded to");
  t.Field("stateBaseValue", &Skill::stateBaseValue, "The skill's stat at level 0");
  t.Field("stateIncreaseFactor", &Skill::stateIncreaseFactor,
      "Added per level: this share of the stat so far (by percentage) or this times the base value");
  t.Field("stateIncreaseByPercentage", &Skill::stateIncreaseByPercentage,
      "Whether the stat and cost grow by percentage rather than linearly");
  t.Field("baseCostValue", &Skill::baseCostValue, "Currency the first upgrade costs");
  t.Field("costIncreasedFactor", &Skill::costIncreasedFactor, "How fast the upgrade cost grows with the level");
}};

using ByIndex = void (SkillTree::*)(int);

// Editor events bind the index forms; the name forms are for code.
const engine::RegisterComponent<SkillTree> kSkillTreeType{"SkillTree", [](auto& t) {
  t.Field("skill", &SkillTree::skill, "The skills, by index");
  // The method is overloaded, so its address is ambiguous until the cast picks the int form.
  t.Method("UpgradeSkill", static_cast<ByIndex>(&SkillTree::UpgradeSkill));
  t.Method("DegradeSkill", static_cast<ByIndex>(&SkillTree::DegradeSkill));
  t.Method("ResetSkill", static_cast<ByIndex>(&SkillTree::ResetSkill));
}};

engine::SettingsStore& Store() { return engine::CurrentSettings(); }

}  // namespace

void SkillTree::OnCreate() { CheckAndSetInitialLevel(); }

void SkillTree::CheckAndSetInitialLevel() {
  for (int i = 0; i < GetTotalNumberOfSkill(); ++i) {
    // Counted wide: a hostile stored level must not overflow the count.
    const int64_t missing = int64_t{skill[i].initialLevel} - StoredLevel(i);
    // Initial 3 with 1 stored makes two upgrades. A stored level at or above the initial one makes
    // none, so saved progress is kept on the next launch.
    for (int64_t k = 0; k < missing; ++k) UpgradeSkill(i);
  }
}

int SkillTree::IndexOf(const std::string& name) const {
  for (int i = 0; i < GetTotalNumberOfSkill(); ++i) {
    if (skill[i].skillName == name) return i;
  }
  // Fails the index check in the callers, which then give their own invalid answer.
  return -1;
}

// Does no range check, so callers validate the index first. The name alone is the key: two entries
// with one name share a level, and renaming a skill leaves its saved level behind.
int SkillTree::StoredLevel(int i) const { return Store().GetInt(skill[i].skillName, 0); }

std::string SkillTree::GetSkillName(int i) const { return IsValidIndex(i) ? skill[i].skillName : "Invalid SkillIndex"; }

int SkillTree::GetCurrentLevelOfSkill(int i) const { return IsValidIndex(i) ? StoredLevel(i) : -1; }
int SkillTree::GetCurrentLevelOfSkill(const std::string& name) const { return GetCurrentLevelOfSkill(IndexOf(name)); }

int SkillTree::GetMaximumLevelOfSkill(int i) const { return IsValidIndex(i) ? skill[i].maximumLevel : -1; }
int SkillTree::GetMaximumLevelOfSkill(const std::string& name) const { return GetMaximumLevelOfSkill(IndexOf(name)); }

float SkillTree::GetUpgradeProgression(int i) const {
  if (!IsValidIndex(i)) return -1.0f;
  // Both sides are cast because integer division would drop the fraction: level 3 of 4 gives 0.75.
  return static_cast<float>(StoredLevel(i)) / static_cast<float>(skill[i].maximumLevel);
}
float SkillTree::GetUpgradeProgression(const std::string& name) const { return GetUpgradeProgression(IndexOf(name)); }

// Replays the price step by step from the base cost. An invalid index gives 0, a skill with no
// further upgrade to price gives -1.
double SkillTree::GetUpgradeCostForNextLevel(int i) const {
  if (!IsValidIndex(i)) return 0.0;
  const Skill& s = skill[i];
  // Steps count from the initial level, so the first upgrade above it costs exactly the base
  // value. The subtraction is done in 64 bits so that extreme levels cannot overflow it.
  const int64_t offset = int64_t{StoredLevel(i)} - s.initialLevel;
  if (offset >= s.maximumLevel) {
    engine::Log::Info("Already Reached Maximum Level");
    return -1.0;
  }
  // Below the initial level, for example after a reset, upgrades are free.
  if (offset < 0) return 0.0;
  const double base = s.baseCostValue;
  const float g = s.costIncreasedFactor;
  double cost = base;
  for (int64_t step = 1; step <= offset; ++step) {
    const float fi = static_cast<float>(step);
    if (s.stateIncreaseByPercentage) {
      const float share = fi / static_cast<float>(s.maximumLevel);
      const float exponent = g * fi;
      // The floor of 2 keeps the power's base positive and above 1, so a fractional exponent
      // cannot give NaN. Base 100, factor 0.5, maximum 4: step 1 adds 25^0.5 = 5, step 2 adds 50^1
      // = 50, for a cost of 155 at offset 2.
      cost += std::pow(std::max(base * static_cast<double>(share), 2.0), static_cast<double>(exponent));
    } else {
      const float growth = g + 1.0f;
      // Compounds on the running cost, not on the base. Base 100 and factor 0.5 give 100 + 100 * 1
      // * 1.5 = 250 at offset 1, then 250 + 250 * 2 * 1.5 = 1000 at offset 2.
      cost += cost * static_cast<double>(step) * static_cast<double>(growth);
    }
  }
  return cost;
}
// An unknown name gives -1 here, where an invalid index gives 0.
double SkillTree::GetUpgradeCostForNextLevel(const std::string& name) const {
  const int i = IndexOf(name);
  return i < 0 ? -1.0 : GetUpgradeCostForNextLevel(i);
}

// With base 10 and factor 0.5, level 2 gives 10, 15, 22.5 by percentage and 10, 15, 20 linearly. A
// level of 0 or less gives the base value.
float SkillTree::StatAtLevel(const Skill& s, int level) const {
  float stat = s.stateBaseValue;
  for (int k = 0; k < level; ++k) {
    if (s.stateIncreaseByPercentage) {
      stat = stat + s.stateIncreaseFactor * stat;
    } else {
      stat = stat + s.stateIncreaseFactor * s.stateBaseValue;
    }
  }
  return stat;
}

float SkillTree::GetCurrentStatOfSkill(int i) const { return IsValidIndex(i) ? StatAtLevel(skill[i], StoredLevel(i)) : -1.0f; }
float SkillTree::GetCurrentStatOfSkill(const std::string& name) const { return GetCurrentStatOfSkill(IndexOf(name)); }

float SkillTree::GetStatOfLevelAtSkill(int i, int level) const {
  if (!IsValidIndex(i) || level >= skill[i].maximumLevel) return -1.0f;
  return StatAtLevel(skill[i], level);
}
float SkillTree::GetStatOfLevelAtSkill(const std::string& name, int level) const {
  return GetStatOfLevelAtSkill(IndexOf(name), level);
}

float SkillTree::GetBaseValueOfSkill(int i) const { return IsValidIndex(i) ? skill[i].stateBaseValue : -1.0f; }
float SkillTree::GetBaseValueOfSkill(const std::string& name) const { return GetBaseValueOfSkill(IndexOf(name)); }

float SkillTree::GetIncraseFactorOfSkill(int i) const { return IsValidIndex(i) ? skill[i].stateIncreaseFactor : -1.0f; }
float SkillTree::GetIncraseFactorOfSkill(const std::string& name) const { return GetIncraseFactorOfSkill(IndexOf(name)); }

bool SkillTree::IsIncreaseByPercentage(int i) const { return IsValidIndex(i) && skill[i].stateIncreaseByPercentage; }
bool SkillTree::IsIncreaseByPercentage(const std::string& name) const { return IsIncreaseByPercentage(IndexOf(name)); }

// Charges nothing: taking the cost is up to the caller. At the maximum the store is left as it is.
void SkillTree::UpgradeSkill(int i) {
  if (!IsValidIndex(i)) return;
  const int level = StoredLevel(i);
  if (level < skill[i].maximumLevel) {
    Store().SetInt(skill[i].skillName, level + 1);
  } else {
    engine::Log::Info("The player has already reached the maximum level of : " + skill[i].skillName);
  }
}
void SkillTree::UpgradeSkill(const std::string& name) { UpgradeSkill(IndexOf(name)); }

// May go below the initial level, but not below 0; the next creation of the tree raises it again.
void SkillTree::DegradeSkill(int i) {
  if (!IsValidIndex(i)) return;
  const int level = StoredLevel(i);
  if (level <= 0) {
    engine::Log::Warning("The Skill Level Cannot Be Degrade than 0 : " + skill[i].skillName);
    return;
  }
  Store().SetInt(skill[i].skillName, level - 1);
}
void SkillTree::DegradeSkill(const std::string& name) { DegradeSkill(IndexOf(name)); }

// Goes to 0, not to the initial level, which comes back when the tree is next created.
void SkillTree::ResetSkill(int i) {
  if (IsValidIndex(i)) Store().SetInt(skill[i].skillName, 0);
}
void SkillTree::ResetSkill(const std::string& name) { ResetSkill(IndexOf(name)); }

}  // namespace com::orvane::gameplay
