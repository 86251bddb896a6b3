#pragma once
// Rewards a player who comes back after being away. Losing focus or quitting stores the local
// moment, to the minute; starting or regaining focus measures the time away and, when it is long
// enough, shows a panel with two claims: the reward or twice the reward. The reward grows with the
// time away (up to maximumDelayCounter minutes) and with the skill tree's costs and progress, and
// is paid through the CoinReward instance. The last instance created holds `Instance`.
//
// Only the first claim of a panel pays. The reward is bounded in single precision before it becomes
// an integer, so huge or infinite skill costs give the cap, never an overflow. A stored pause moment
// that cannot be a date counts as no absence. Without a skill tree or a CoinReward instance no panel
// is shown.

#include <cstdint>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/routine/FrameRoutine.h"
#include "engine/time/LocalDateTime.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"
#include "gameplay/SkillTree.h"

namespace com::orvane::gameplay {

class UserRetensionManager final : public engine::ComponentOf<UserRetensionManager> {
 public:
  static constexpr float kStepSeconds = 0.25f;
  static constexpr float kRewardCap = 100000000.0f;
  static constexpr float kLowestShareOfCostGap = 0.0f;
  static constexpr float kHighestShareOfCostGap = 0.25f;

  // Settings store keys; each name is its own key.
  static constexpr const char* IS_USER_IN_GAME = "IS_USER_IN_GAME";
  static constexpr const char* IS_USER_ALLOWED_TO_BE_REWARDED = "IS_USER_ALLOWED_TO_BE_REWARDED";
  static constexpr const char* IS_USER_AWARDED_FOR_RETURN = "IS_USER_AWARDED_FOR_RETURN";
  static constexpr const char* YEAR_REFERENCE_ON_APPLICATION_PAUSE = "YEAR_REFERENCE_ON_APPLICATION_PAUSE";
  static constexpr const char* MONTH_REFERENCE_ON_APPLICATION_PAUSE = "MONTH_REFERENCE_ON_APPLICATION_PAUSE";
  static constexpr const char* DAY_REFERENCE_ON_APPLICATION_PAUSE = "DAY_REFERENCE_ON_APPLICATION_PAUSE";
  static constexpr const char* HOUR_REFERENCE_ON_APPLICATION_PAUSE = "HOUR_REFERENCE_ON_APPLICATION_PAUSE";
  static constexpr const char* MINIUTE_REFERENCE_ON_APPLICATION_PAUSE = "MINIUTE_REFERENCE_ON_APPLICATION_PAUSE";

  static inline engine::Ref<UserRetensionManager> Instance;

  // Editor values.
  engine::Ref<SkillTree> playerSkillTree;
  engine::Ref<engine::SceneObject> holderReference;
  engine::Ref<engine::Animator> offlineRewardAnimator;
  engine::Ref<engine::Animator> animatorForClaimRewardWithAd;
  engine::Ref<engine::UILabel> awardAmountText;
  engine::Ref<engine::UIButton> claimRewardButton;
  engine::Ref<engine::UIButton> claimRewardWithAdButton;
  float rewardThreshold = 0.1f;
  int maximumDelayCounter = 1440;  // minutes; one day away gives the whole reward

  void SetUserStateAsInGame();
  void SetUserAsOutGame();
  bool IsUserInGame() const;
  void SetUserAllowedToBeRewardedAsFocusRegain();
  void SetUserPreventToBeRewardedAsFocusLost();
  bool IsUserAllowedToBeRewarded() const;
  void SetUserToBeAwrdedForReturn();
  void ResetUserToBeAwrdedForReturn();
  bool IsUserBeAwrdedForReturn() const;

  void ShowPanelForAwardUserForRetain();
  // The time away as a share of maximumDelayCounter: 1 at or past it, negative when the clock went
  // back, 0 when maximumDelayCounter is not positive.
  float CalculateAbscenceInMinute();
  void GiveAward(int64_t t_RewardAmount, int t_CurrentLevel);

  // The reward for an absence share, the next-level costs of skills 0 and 1, the level and maximum
  // level of skill 3, and a draw u from [0, 0.25]. Costs outside the 64-bit range saturate; a
  // maximum level of 0 or less gives no progress share; the result is within 0 .. kRewardCap.
  static int64_t RewardFor(float t_Absence, double t_Cost0, double t_Cost1, int t_Level3, int t_MaximumLevel3,
                           float t_Draw);
  // A cost truncated toward zero to 64 bits, saturating at the ends; NaN gives 0.
  static int64_t SaturatingCost(double t_Cost);

  // Whether a panel is on screen (or closing), and what its claim pays.
  bool IsShowingAwardPanel() const { return m_IsShowingAwardPanel; }
  bool IsAwardPicked() const { return m_IsAwardPicked; }
  int64_t ShownReward() const { return m_ShownReward; }

  void OnCreate() override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationQuit() override;

 private:
  engine::FrameRoutine AwardUserForRetain();
  // Stores the local moment at the five reference keys and marks the pause moment as recorded.
  void RecordPauseMoment();
  // The skill tree and the coin-reward instance are there; logs what is missing.
  bool CanPayReward();
  int64_t ComputeReward(float absence);
  void BindClaimButtons(int64_t reward);
  void Claim(int64_t amount, const char* what);
  void OnRewardGiven();
  engine::LocalDateTime LocalNow() const;

  bool m_IsAwardPicked = false;
  bool m_IsShowingAwardPanel = false;
  int64_t m_ShownReward = 0;
  bool m_ReportedBadMaximum = false;
};

}  // namespace com::orvane::gameplay
