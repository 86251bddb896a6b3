#pragma once
// The player's upgradable skills: a stored level per skill (kept in the settings store under the
// skill's own name), the stat at a level and the cost of the next upgrade. Every operation takes a
// list index or a skill name; a name stands for the first skill that has it. Users hold a
// reference to the tree; it is not a single instance.

#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "gameplay/Skill.h"

namespace com::orvane::gameplay {

class SkillTree final : public engine::ComponentOf<SkillTree> {
 public:
  // Editor values.
  std::vector<Skill> skill;

  int GetTotalNumberOfSkill() const { return static_cast<int>(skill.size()); }
  std::string GetSkillName(int skillIndex) const;

  int GetCurrentLevelOfSkill(int skillIndex) const;
  int GetCurrentLevelOfSkill(const std::string& skillName) const;
  int GetMaximumLevelOfSkill(int skillIndex) const;
  int GetMaximumLevelOfSkill(const std::string& skillName) const;
  float GetUpgradeProgression(int t_SkillIndex) const;
  float GetUpgradeProgression(const std::string& t_SkillName) const;
  double GetUpgradeCostForNextLevel(int t_SkillIndex) const;
  double GetUpgradeCostForNextLevel(const std::string& t_SkillName) const;
  float GetCurrentStatOfSkill(int skillIndex) const;
  float GetCurrentStatOfSkill(const std::string& skillName) const;
  // -1 at or above the skill's maximum level.
  float GetStatOfLevelAtSkill(int skillIndex, int skillLevel) const;
  float GetStatOfLevelAtSkill(const std::string& skillName, int skillLevel) const;
  float GetBaseValueOfSkill(int skillIndex) const;
  float GetBaseValueOfSkill(const std::string& skillName) const;
  float GetIncraseFactorOfSkill(int skillIndex) const;
  float GetIncraseFactorOfSkill(const std::string& skillName) const;
  bool IsIncreaseByPercentage(int skillIndex) const;
  bool IsIncreaseByPercentage(const std::string& skillName) const;

  void UpgradeSkill(int skillIndex);
  void UpgradeSkill(const std::string& skillName);
  void DegradeSkill(int skillIndex);
  void DegradeSkill(const std::string& skillName);
  void ResetSkill(int skillIndex);
  void ResetSkill(const std::string& skillName);

  void OnCreate() override;

 private:
  // Raises each skill to its initial level, one upgrade at a time.
  void CheckAndSetInitialLevel();
  // A negative index is as invalid as one past the end.
  bool IsValidIndex(int skillIndex) const { return skillIndex >= 0 && skillIndex < GetTotalNumberOfSkill(); }
  // The first skill with this name, or -1.
  int IndexOf(const std::string& skillName) const;
  int StoredLevel(int skillIndex) const;
  float StatAtLevel(const Skill& s, int level) const;
};

}  // namespace com::orvane::gameplay
