#pragma once
// One quest of the quest catalogue, as designers author it. A drawn quest is split into sub-quests
// whose requirement and reward grow by the scaling factors from the first sub-quest's values.

#include <string>

namespace com::orvane::gameplay {

struct Quest {
  std::string questID;
  int requiredLevel = 0;
  int requiredNumberOfAchievement = 1;
  int questReward = 0;
  int maximumSubQuestLevel = 1;  // the number of sub-quests drawn is below this (and at least 1)
  float achievementScalingThroughLevel = 0.0f;
  float questRewardScalingThroughLevel = 0.0f;
};

}  // namespace com::orvane::gameplay
