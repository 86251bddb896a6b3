/*
 * Turns time spent away from the app into a one-off coin payout. Losing focus or quitting writes
 * the local time to the settings store; creation or regained focus starts a routine that reads it
 * back as a share of the longest counted absence. If that share and two stored flags allow it, the
 * routine fixes one reward, binds it to both claim buttons and polls until a claim raises
 * m_IsAwardPicked. The claim goes through CoinReward, whose callback lowers the allowed flag and
 * hides the panel. The flags live in settings and so outlast the process, while the panel state
 * lives in the instance.
 */
#include "gameplay/UserRetensionManager.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "core/MathFunction.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/object/SingleInstance.h"
#include "engine/reflect/TypeRegistry.h"
#include "gameplay/CoinReward.h"

namespace com::orvane::gameplay {

namespace {

const engine::RegisterComponent<UserRetensionManager> kUserRetensionManagerType{
    "UserRetensionManager", [](auto& t) {
      t.Field("playerSkillTree", &UserRetensionManager::playerSkillTree,
          "The skill tree whose costs and progress size the reward");
      t.Field("holderReference", &UserRetensionManager::holderReference,
          "The reward panel's object, shown while the panel is up");
      t.Field("offlineRewardAnimator", &UserRetensionManager::offlineRewardAnimator,
          "The panel's animator: triggers \"APPEAR\" and \"DISAPPEAR\"");
      t.Field("animatorForClaimRewardWithAd", &UserRetensionManager::animatorForClaimRewardWithAd,
          "The double-reward button's animator: triggers \"ACTIVE\" and \"DEACTIVE\"");
      t.Field("awardAmountText", &UserRetensionManager::awardAmountText, "Label showing the reward");
      t.Field("claimRewardButton", &UserRetensionManager::claimRewardButton, "The button that claims the reward");
      t.Field("claimRewardWithAdButton", &UserRetensionManager::claimRewardWithAdButton,
          "The button that claims twice the reward");
      t.Field("rewardThreshold", &UserRetensionManager::rewardThreshold, "Minutes away below which no panel shows");
      t.Field("maximumDelayCounter", &UserRetensionManager::maximumDelayCounter,
          "Minutes away that give the whole reward (1440: one day)");
      t.Method("SetUserStateAsInGame", &UserRetensionManager::SetUserStateAsInGame);
      t.Method("SetUserAsOutGame", &UserRetensionManager::SetUserAsOutGame);
      t.Method("ShowPanelForAwardUserForRetain", &UserRetensionManager::ShowPanelForAwardUserForRetain);
    }};

// Skill indices read by ComputeReward: the next-level costs of 0 and 1 and the level of 3. Skill 2
// has no part in the reward.
constexpr int kSkillOfFirstCost = 0;
constexpr int kSkillOfSecondCost = 1;
constexpr int kSkillOfProgress = 3;

// A key that was never stored reads as 0, so every flag starts out false on a fresh install.
bool Holds1(const char* key) { return engine::CurrentSettings().GetInt(key, 0) == 1; }
void Store(const char* key, int value) { engine::CurrentSettings().SetInt(key, value); }

// Sets `trigger` and clears `opposite`: a closing trigger set while the panel was already hidden
// would otherwise wait in the animator and close the next panel as soon as it appears.
void Trigger(const engine::Ref<engine::Animator>& animator, const char* trigger, const char* opposite) {
  engine::Animator* a = animator.Get();
  if (!a) return;
  if (a->HasParameter(opposite)) a->ResetTrigger(opposite);
  a->SetTrigger(trigger);
}

// A signed sum can overflow only when both operands have the same sign, so the sign of b alone
// tells which end was passed: the maximum plus 1 stays at the maximum.
int64_t SaturatingAdd(int64_t a, int64_t b) {
  int64_t sum = 0;
  if (!__builtin_add_overflow(a, b, &sum)) return sum;
  return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

std::string Describe(int y, int mo, int d, int h, int mi) {
  return std::to_string(y) + "-" + std::to_string(mo) + "-" + std::to_string(d) + " " + std::to_string(h) + ":" +
         std::to_string(mi);
}

}  // namespace

void UserRetensionManager::OnCreate() {
  engine::single_instance::LastWins(Instance, *this);
  // The allowed flag must be raised before the routine starts, because the routine gives up when
  // it reads 0. On a first run no panel shows all the same, since no pause moment has been
  // recorded.
  SetUserAllowedToBeRewardedAsFocusRegain();
  ShowPanelForAwardUserForRetain();
}

void UserRetensionManager::OnApplicationFocus(bool focused) {
  if (focused) {
    engine::Log::Info("Focus : YES");
    // Raised even during play, where no panel is started; the flag then stays up for a later call
    // of ShowPanelForAwardUserForRetain.
    SetUserAllowedToBeRewardedAsFocusRegain();
    if (!IsUserInGame()) ShowPanelForAwardUserForRetain();
    return;
  }
  engine::Log::Info("Focus : NO");
  RecordPauseMoment();
}

void UserRetensionManager::OnApplicationQuit() { RecordPauseMoment(); }

void UserRetensionManager::SetUserStateAsInGame() { Store(IS_USER_IN_GAME, 1); }
void UserRetensionManager::SetUserAsOutGame() { Store(IS_USER_IN_GAME, 0); }
bool UserRetensionManager::IsUserInGame() const { return Holds1(IS_USER_IN_GAME); }
void UserRetensionManager::SetUserAllowedToBeRewardedAsFocusRegain() { Store(IS_USER_ALLOWED_TO_BE_REWARDED, 1); }
// Despite its name, this is called here from OnRewardGiven, once a payout has finished, and not
// when focus is lost.
void UserRetensionManager::SetUserPreventToBeRewardedAsFocusLost() { Store(IS_USER_ALLOWED_TO_BE_REWARDED, 0); }
bool UserRetensionManager::IsUserAllowedToBeRewarded() const { return Holds1(IS_USER_ALLOWED_TO_BE_REWARDED); }
void UserRetensionManager::SetUserToBeAwrdedForReturn() { Store(IS_USER_AWARDED_FOR_RETURN, 1); }
// Stores 1, as the set does: a recorded pause moment stays recorded after a payout.
void UserRetensionManager::ResetUserToBeAwrdedForReturn() { Store(IS_USER_AWARDED_FOR_RETURN, 1); }
bool UserRetensionManager::IsUserBeAwrdedForReturn() const { return Holds1(IS_USER_AWARDED_FOR_RETURN); }

engine::LocalDateTime UserRetensionManager::LocalNow() const {
  if (const engine::Application* app = engine::Application::Of(GetEngine())) return app->LocalNow();
  return engine::ToLocalDateTime(std::chrono::system_clock::now());
}

void UserRetensionManager::RecordPauseMoment() {
  // Read once, so that all five stored fields belong to the same moment. Seconds are dropped,
  // which can lengthen a short absence: leaving at 10:00:50 and returning at 10:01:10 counts from
  // 10:00:00, so 20 seconds become one minute.
  const engine::LocalDateTime now = LocalNow();
  Store(YEAR_REFERENCE_ON_APPLICATION_PAUSE, now.year);
  Store(MONTH_REFERENCE_ON_APPLICATION_PAUSE, now.month);
  Store(DAY_REFERENCE_ON_APPLICATION_PAUSE, now.day);
  Store(HOUR_REFERENCE_ON_APPLICATION_PAUSE, now.hour);
  Store(MINIUTE_REFERENCE_ON_APPLICATION_PAUSE, now.minute);
  SetUserToBeAwrdedForReturn();
}

float UserRetensionManager::CalculateAbscenceInMinute() {
  // Without this check a maximum of 0 would make the test against m succeed for no time away at
  // all and grant the full share. The warning is logged once per instance, as this runs on each
  // return.
  if (maximumDelayCounter <= 0) {
    if (!m_ReportedBadMaximum) {
      engine::Log::Warning("UserRetensionManager: maximumDelayCounter must be positive; the absence counts as 0");
      m_ReportedBadMaximum = true;
    }
    return 0.0f;
  }
  const engine::SettingsStore& store = engine::CurrentSettings();
  const engine::Application* app = engine::Application::Of(GetEngine());
  const auto nowInstant = app ? app->Now() : std::chrono::system_clock::now();
  const engine::LocalDateTime now = engine::ToLocalDateTime(nowInstant);
  // Missing keys fall back to the present reading, so without a stored moment the difference stays
  // below one minute and the share is 0.
  const int y = store.GetInt(YEAR_REFERENCE_ON_APPLICATION_PAUSE, now.year);
  const int mo = store.GetInt(MONTH_REFERENCE_ON_APPLICATION_PAUSE, now.month);
  const int d = store.GetInt(DAY_REFERENCE_ON_APPLICATION_PAUSE, now.day);
  const int h = store.GetInt(HOUR_REFERENCE_ON_APPLICATION_PAUSE, now.hour);
  const int mi = store.GetInt(MINIUTE_REFERENCE_ON_APPLICATION_PAUSE, now.minute);
  const std::optional<engine::LocalDateTime> paused = engine::MakeLocalDateTime(y, mo, d, h, mi, 0);
  // A reading that a daylight-saving change repeats is taken as its latest occurrence before now: a
  // short absence in the repeated hour must not count the extra hour.
  const std::optional<engine::InstantSeconds> pausedAt =
      paused ? engine::LatestInstantNotAfter(*paused, std::chrono::floor<std::chrono::seconds>(nowInstant))
             : std::nullopt;
  if (!pausedAt) {
    engine::Log::Warning("UserRetensionManager: the stored pause moment " + Describe(y, mo, d, h, mi) +
                         " is not a date; counted as no absence");
    return 0.0f;
  }
  // Counted on the UTC time line from the instant now, not from its local reading, so an hour that
  // a daylight-saving change repeats or skips counts as it passed.
  // In whole seconds: the clock's finer ticks cannot span the years 1 to 9999 that a stored date may name.
  const auto away = std::chrono::floor<std::chrono::seconds>(nowInstant) - *pausedAt;
  // Only whole minutes count: 119 seconds away give 1.
  const int64_t m = std::chrono::duration_cast<std::chrono::minutes>(away).count();
  // Compared as integers before dividing, which keeps the share at 1 or below. With a maximum of
  // 1440, 720 minutes give 0.5 and 3000 give 1.
  if (m >= maximumDelayCounter) return 1.0f;
  return static_cast<float>(m) / static_cast<float>(maximumDelayCounter);
}

int64_t UserRetensionManager::SaturatingCost(double t_Cost) {
  // NaN fails both range tests below and would reach the cast, whose result is undefined for it.
  if (std::isnan(t_Cost)) return 0;
  // 2^63 is exact as a double, while the largest int64_t, 2^63 - 1, is not. The upper test
  // therefore uses >= and the lower one <, since -2^63 itself still fits.
  constexpr double kTwoTo63 = 9223372036854775808.0;
  if (t_Cost >= kTwoTo63) return std::numeric_limits<int64_t>::max();
  if (t_Cost < -kTwoTo63) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(t_Cost);
}

// Adds a drawn part of the cost gap to three quarters of the first cost, then scales by progress
// and absence. Costs 1000 and 400 with a draw of 0.2 give 120 + 750 = 870. Half the maximum
// absence at level 6 of 10 pays 0.5 * 870 = 435; at level 5 of 10 it pays 0.5 * 652.5 = 326.25,
// rounded to 326.
int64_t UserRetensionManager::RewardFor(float t_Absence, double t_Cost0, double t_Cost1, int t_Level3,
                                        int t_MaximumLevel3, float t_Draw) {
  const int64_t c0 = SaturatingCost(t_Cost0);
  const int64_t c1 = SaturatingCost(t_Cost1);
  // |c0 - c1| exactly, in unsigned 64 bits: the signed difference of two saturated costs may not fit.
  const uint64_t gap = c0 >= c1 ? static_cast<uint64_t>(c0) - static_cast<uint64_t>(c1)
                                : static_cast<uint64_t>(c1) - static_cast<uint64_t>(c0);
  const float u = std::clamp(t_Draw, kLowestShareOfCostGap, kHighestShareOfCostGap);
  // Both terms are within the 64-bit range (at most 2^62 and 0.75 * 2^63); their sum may not be.
  const float share = std::nearbyint(u * static_cast<float>(gap));
  const float kept = std::trunc(static_cast<float>(c0) * 0.75f);
  const int64_t base = SaturatingAdd(static_cast<int64_t>(share), static_cast<int64_t>(kept));

  float q = 0.0f;
  if (t_MaximumLevel3 > 0) {
    const float progress = static_cast<float>(t_Level3) / static_cast<float>(t_MaximumLevel3);
    // Rounding makes progress a switch, not a scale: q is 0 or 1. In the default rounding mode
    // ties go to even, so exactly half the levels still gives 0 and the last quarter of the base
    // is added only above half.
    q = std::nearbyint(std::clamp(progress, 0.0f, 1.0f));
  }
  // From here on the amount has float precision: above 2^24 (16,777,216) not every integer can be
  // represented, so large rewards come out slightly rounded.
  const float b = static_cast<float>(base);
  const float r = std::nearbyint(t_Absence * (b * 0.75f + b * 0.25f * q));
  // Bounded while still a float: converting one beyond the 64-bit range (or NaN) is undefined.
  if (!(r > 0.0f)) return 0;
  return static_cast<int64_t>(std::min(r, kRewardCap));
}

bool UserRetensionManager::CanPayReward() {
  if (!playerSkillTree) {
    engine::Log::Error("UserRetensionManager: no playerSkillTree; no return reward is shown");
    return false;
  }
  if (!CoinReward::Instance) {
    engine::Log::Error("UserRetensionManager: no CoinReward instance; no return reward is shown");
    return false;
  }
  return true;
}

// Call only after CanPayReward has returned true: the skill tree is dereferenced unchecked. Each
// call draws anew, so two calls with the same absence can differ.
int64_t UserRetensionManager::ComputeReward(float absence) {
  const SkillTree& tree = *playerSkillTree;
  const float u = engine::CurrentRandom().Range(kLowestShareOfCostGap, kHighestShareOfCostGap);
  return RewardFor(absence, tree.GetUpgradeCostForNextLevel(kSkillOfFirstCost),
                   tree.GetUpgradeCostForNextLevel(kSkillOfSecondCost), tree.GetCurrentLevelOfSkill(kSkillOfProgress),
                   tree.GetMaximumLevelOfSkill(kSkillOfProgress), u);
}

void UserRetensionManager::ShowPanelForAwardUserForRetain() { StartRoutine(AwardUserForRetain()); }

// Runs one panel from the eligibility tests to its closing. The early exits need no cleanup,
// because nothing is shown or bound before CanPayReward succeeds.
engine::FrameRoutine UserRetensionManager::AwardUserForRetain() {
  if (m_IsShowingAwardPanel) {
    m_IsShowingAwardPanel = false;
    co_return;
  }
  const float absence = CalculateAbscenceInMinute();
  // The threshold is compared with the share, not with minutes: 0.1 with a maximum of 1440 needs
  // 144 minutes, and 143 are too few. A negative share, from a clock set back, also ends here when
  // the threshold is 0 or more.
  if (absence < rewardThreshold || !IsUserAllowedToBeRewarded() || !IsUserBeAwrdedForReturn()) {
    m_IsShowingAwardPanel = false;
    co_return;
  }
  co_await engine::WaitSeconds{kStepSeconds};
  // Checked after the wait: the coin-reward instance of the same scene may be created after this.
  if (!CanPayReward()) {
    m_IsShowingAwardPanel = false;
    co_return;
  }
  // Cleared before the buttons are bound, or Claim would refuse the new panel because of the
  // previous one's claim.
  m_IsAwardPicked = false;
  m_IsShowingAwardPanel = true;
  // Computed once per panel, so the label and both buttons use the same draw.
  const int64_t reward = ComputeReward(absence);
  m_ShownReward = reward;
  BindClaimButtons(reward);
  if (engine::SceneObject* holder = holderReference.Get()) holder->SetActive(true);
  Trigger(offlineRewardAnimator, "APPEAR", "DISAPPEAR");
  if (engine::UILabel* text = awardAmountText.Get()) {
    // Shows the plain reward with the doubled one in brackets. Doubling cannot overflow, as the
    // reward is at most 100,000,000.
    text->SetText(" " + core::MathFunction::GetCurrencyInFormat(static_cast<double>(reward)) + " (" +
                  core::MathFunction::GetCurrencyInFormat(static_cast<double>(2 * reward)) + ")");
  }
  Trigger(animatorForClaimRewardWithAd, "ACTIVE", "DEACTIVE");
  // GiveAward ends this loop by setting the flag, also when nothing could be paid. Polling notices
  // a press up to about one step, 0.25 seconds, late.
  do {
    co_await engine::WaitSeconds{kStepSeconds};
  } while (!m_IsAwardPicked);
  Trigger(offlineRewardAnimator, "DISAPPEAR", "APPEAR");
  Trigger(animatorForClaimRewardWithAd, "DEACTIVE", "ACTIVE");
  // The showing flag stays up for one more step, so IsShowingAwardPanel still reports true while
  // the closing triggers take effect.
  co_await engine::WaitSeconds{kStepSeconds};
  m_IsShowingAwardPanel = false;
}

void UserRetensionManager::BindClaimButtons(int64_t reward) {
  if (engine::UIButton* claim = claimRewardButton.Get()) {
    // The previous panel's listener still holds its old amount. Left in place, it could run first,
    // pay that amount and make the new listener's claim be refused.
    claim->RemoveAllListeners();
    claim->AddListener(engine::Callback<>::FromCallable([this, reward] { Claim(reward, "Claim"); }, this));
  }
  if (engine::UIButton* twice = claimRewardWithAdButton.Get()) {
    twice->RemoveAllListeners();
    twice->AddListener(
        engine::Callback<>::FromCallable([this, reward] { Claim(2 * reward, "Claim with Ad"); }, this));
  }
}

void UserRetensionManager::Claim(int64_t amount, const char* what) {
  // A second press while the payout runs would pay the panel again.
  if (m_IsAwardPicked) {
    engine::Log::Info("UserRetensionManager: the reward of this panel is already claimed");
    return;
  }
  engine::Log::Info(what);
  // The text in what serves the log only; the amount already tells the two claims apart. Both pass
  // level 0.
  GiveAward(amount, 0);
}

void UserRetensionManager::GiveAward(int64_t t_RewardAmount, int t_CurrentLevel) {
  // Set before the payout starts, so a press made while coins are still being awarded is turned
  // away by Claim. A direct call of this method skips that check.
  m_IsAwardPicked = true;
  CoinReward* coins = CoinReward::Instance.Get();
  if (!coins) {
    // Nothing is paid, so the reward stays allowed; the panel still closes.
    engine::Log::Error("UserRetensionManager: no CoinReward instance; the return reward is not paid");
    if (engine::SceneObject* holder = holderReference.Get()) holder->SetActive(false);
    return;
  }
  coins->AwardCoin(t_CurrentLevel, t_RewardAmount, engine::Callback<>::FromCallable([this] { OnRewardGiven(); }, this));
}

void UserRetensionManager::OnRewardGiven() {
  // Runs when CoinReward calls back, not at the press. From here no panel opens until a new
  // instance or regained focus raises the flag again.
  SetUserPreventToBeRewardedAsFocusLost();
  ResetUserToBeAwrdedForReturn();
  if (engine::SceneObject* holder = holderReference.Get()) holder->SetActive(false);
}

}  // namespace com::orvane::gameplay
