/*
 * Keeps the currency balance as encoded text in the settings store, and eases gameSpeed to 0 and
 * back behind an overlay for pausing. Additions to the balance, single or counted up over time,
 * end in AddToStoredBalance, and RefreshCoinText picks the result up from the store. PauseGame and
 * ResumeGame check their guards and start one shared routine; m_IsVisualStateControlleRunning
 * keeps a second one from starting, and m_IsStateInputForPause says which of the two may act next.
 * EnableGamePauseFeature sets that state up for a first pause.
 */
#include "gameplay/GameManager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "core/MathFunction.h"
#include "core/SavedDataEncoding.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/object/SingleInstance.h"
#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::gameplay {

namespace {

const engine::RegisterComponent<GameManager> kGameManagerType{"GameManager", [](auto& t) {
  t.Field("initialFinanceBoost", &GameManager::initialFinanceBoost,
      "Gives initialBoostAmount of currency once per install, on the first run");
  t.Field("initialBoostAmount", &GameManager::initialBoostAmount, "The one-time starting currency");
  t.Field("enableCurrencyForMultiLocation", &GameManager::enableCurrencyForMultiLocation,
      "Keeps the balance under a second stored key (and resets the usual one to 0)");
  t.Field("coinText", &GameManager::coinText, "Label showing the balance, refreshed every frame");
  t.Field("isPauseFeatureEnabled", &GameManager::isPauseFeatureEnabled, "Whether the game can be paused");
  t.Field("transparentBackground", &GameManager::transparentBackground,
      "The pause overlay, faded in to 80% while pausing");
  t.Field("pauseAndCounterText", &GameManager::pauseAndCounterText, "The pause label, faded with the overlay");
  t.Field("tapAnyWhereText", &GameManager::tapAnyWhereText, "The \"tap anywhere\" label, faded with the overlay");
  t.Field("pauseSceneAppearDuration", &GameManager::pauseSceneAppearDuration,
      "Seconds the pause overlay takes to fade in");
  t.Field("pauseSceneDisappearDuration", &GameManager::pauseSceneDisappearDuration,
      "Seconds the pause overlay takes to fade out");
  t.Method("PauseGame", &GameManager::PauseGame);
  t.Method("ResumeGame", &GameManager::ResumeGame);
  t.Method("ForceResume", &GameManager::ForceResume);
  t.Method("EnableGamePauseFeature", &GameManager::EnableGamePauseFeature);
  t.Method("DisableGamePauseFeature", &GameManager::DisableGamePauseFeature);
  t.Method("ResetInGameCurrency", &GameManager::ResetInGameCurrency);
  t.Method("AddInGameCurrencyAnimated", &GameManager::AddInGameCurrencyAnimated);
}};

using Encoding = core::SavedDataEncoding<double>;

engine::SettingsStore& Store() { return engine::CurrentSettings(); }

engine::Color WithAlpha(engine::Color c, float a) {
  c.a = a;
  return c;
}

}  // namespace

// Reads and additions choose their key here, so switching enableCurrencyForMultiLocation changes
// which stored balance they see; nothing is moved between the keys.
const std::string& GameManager::CurrencyKey() const {
  return enableCurrencyForMultiLocation ? m_MultiLocationKey : IN_GAME_CURRENCY_REFERENCE;
}

// The resume fade measures its progress with this clock while gameSpeed is still 0, so the clock
// has to keep advancing during a pause.
double GameManager::Now() const { return GetEngine().GetTime().GameTime(); }

void GameManager::OnCreate() {
  if (!engine::single_instance::FirstWinsAndSurvives(Instance, *this)) return;
  // A speed of 0 means paused to OnUpdate, so a component set up with 0 starts at full speed
  // instead.
  if (gameSpeed == 0.0f) gameSpeed = 1.0f;
  m_CurrentGameSpeed = gameSpeed;
  m_BalanceText.reserve(32);
}

void GameManager::OnFirstFrame() {
  if (!initialFinanceBoost || Store().GetInt(IS_FINANCIAL_BOOST_GIVEN, 0) != 0) return;
  // The gift replaces whatever balance is stored.
  Store().SetString(CurrencyKey(), Encoding::Encode(static_cast<double>(initialBoostAmount)));
  // The flag lives in the store beside the balance, so later runs skip the gift until
  // ResetInGameCurrency clears it.
  Store().SetInt(IS_FINANCIAL_BOOST_GIVEN, 1);
}

void GameManager::OnUpdate() {
  // The duration counts from the PauseGame call, so it includes the delay and the fade that came
  // before the speed reached 0.
  if (gameSpeed == 0.0f) m_PauseDuration = static_cast<float>(Now() - m_PauseStartingTime);
  RefreshCoinText();
}

// Currency -------------------------------------------------------------------------------------

core::Result<double> GameManager::GetInGameCurrency() const {
  // Read in place: the animated count reads it every step.
  const std::string* text = Store().FindString(CurrencyKey());
  // A missing key counts as a balance of 0, but unreadable text is a failure. That difference
  // keeps AddToStoredBalance from overwriting a damaged balance with a fresh sum.
  core::Result<double> value = Encoding::Decode(text ? std::string_view(*text) : std::string_view("0"));
  if (value) return value;
  return core::Result<double>::Failure("in-game currency \"" + CurrencyKey() + "\" cannot be read: " + value.Error());
}

// Nothing is written unless the amount, the stored balance and their sum all pass, so a failure
// leaves the store untouched.
core::Status GameManager::AddToStoredBalance(double amount, double* rounding) {
  if (!std::isfinite(amount)) {
    engine::Log::Error("In-game currency not changed: the amount to add is not a finite number");
    return core::Status::Failure("the amount is not a finite number");
  }
  const core::Result<double> balance = GetInGameCurrency();
  if (!balance) {
    engine::Log::Error("In-game currency not changed: " + balance.Error());
    return core::Status::Failure(balance.Error());
  }
  const double sum = balance.Value() + amount;
  // Two finite numbers can still overflow: 1e308 plus 1e308 is infinite in a double.
  if (!std::isfinite(sum)) {
    engine::Log::Error("In-game currency not changed: the new balance is out of the number range");
    return core::Status::Failure("the new balance is out of the number range");
  }
  // Written through a kept buffer, so a count that steps every frame does not allocate.
  Encoding::EncodeInto(sum, m_BalanceText);
  Store().SetString(CurrencyKey(), m_BalanceText);
  // Reads back what was just written to learn how far the text is from the exact sum; a positive
  // value means the text is higher.
  if (rounding) *rounding = Encoding::Decode(m_BalanceText).ValueOr(sum) - sum;
  return core::Status::Success();
}

core::Status GameManager::UpdateInGameCurrency(double t_CurrencyAmount) {
  return AddToStoredBalance(t_CurrencyAmount, nullptr);
}

void GameManager::UpdateInGameCurrencyAnimated(double t_CurrencyAmount, float t_AnimationDuration,
                                               engine::Callback<> t_OnAnimationFinished) {
  // An infinite duration would never count down to 0, and a non-finite amount could not be split
  // into parts.
  if (!std::isfinite(t_CurrencyAmount) || !std::isfinite(t_AnimationDuration)) {
    engine::Log::Error("UpdateInGameCurrencyAnimated refused: the amount and the duration must be finite numbers");
    return;
  }
  // Only one count runs at a time. A call during it adds its whole amount at once, and
  // t_OnAnimationFinished is used only by a call that starts a count.
  if (m_IsCurrencyAnimationRunning) {
    (void)UpdateInGameCurrency(t_CurrencyAmount);
    return;
  }
  m_IsCurrencyAnimationRunning = true;
  StartRoutine(CurrencyAnimation(t_CurrencyAmount, t_AnimationDuration, std::move(t_OnAnimationFinished)));
}

// A duration of 0 or less skips the loop, and the closing addition puts in the whole amount at
// once.
engine::FrameRoutine GameManager::CurrencyAnimation(double amount, float duration, engine::Callback<> onFinished) {
  double left = amount;
  float remaining = duration;
  // What the stored text's 15-digit rounding has added so far; the last step takes it back, so the
  // balance ends exactly `amount` higher, not merely to the text's precision.
  double drift = 0.0;
  while (remaining > 0.0f) {
    co_await engine::WaitSeconds{kCurrencyStep};
    remaining -= kCurrencyStep;
    // The fraction applies to what is left, not to the full amount. For 100 over four steps it is
    // 0.25, 0.5, 0.75 and 1, adding 25, 37.5, 28.125 and 9.375. A duration of 2.5 steps ends on
    // 1.2: the parts are 40, 48 and 14.4, left becomes -2.4, and the closing addition takes that
    // back.
    const float fraction = 1.0f - remaining / duration;
    const double part = left * fraction;
    left -= part;
    double rounding = 0.0;
    // Parts already added stay in the balance. The flag must be cleared on this exit too, or later
    // calls would go on adding at once without a count.
    if (!AddToStoredBalance(part, &rounding)) {
      m_IsCurrencyAnimationRunning = false;
      co_return;
    }
    drift += rounding;
  }
  const bool added = static_cast<bool>(AddToStoredBalance(left - drift, nullptr));
  // Cleared before the callback, so the callback can itself start a new count.
  m_IsCurrencyAnimationRunning = false;
  if (added && onFinished) onFinished();
}

// Clearing the boost flag lets OnFirstFrame give the starting currency again. The balance is set
// to 0 only under the usual key, and only while the multi-location key is off.
void GameManager::ResetInGameCurrency() {
  if (!enableCurrencyForMultiLocation) Store().SetString(IN_GAME_CURRENCY_REFERENCE, "0");
  Store().SetInt(IS_FINANCIAL_BOOST_GIVEN, 0);
}

void GameManager::RefreshCoinText() {
  engine::UILabel* label = coinText.Get();
  if (!label) return;
  const std::string* found = Store().FindString(CurrencyKey());
  // The view points into the store's own string, so this key must not be written before the last
  // use of stored below.
  const std::string_view stored = found ? std::string_view(*found) : std::string_view("0");
  // Most frames neither the balance nor the label changed: nothing to read or format.
  if (m_LabelIsCurrent && stored == m_LabelBalanceText && label->text == m_LabelText) return;
  // Stays false if decoding fails, so the next frame tries again instead of taking the early
  // return.
  m_LabelIsCurrent = false;
  const core::Result<double> balance = Encoding::Decode(stored);
  if (!balance) {
    // Once per unreadable text, not once per frame.
    if (!m_HasReportedUnreadable || stored != m_UnreadableTextReported) {
      engine::Log::Error("In-game currency label not refreshed: in-game currency \"" + CurrencyKey() +
                         "\" cannot be read: " + balance.Error());
      m_UnreadableTextReported.assign(stored);
      m_HasReportedUnreadable = true;
    }
    return;
  }
  // After a readable balance, the same bad text is reported again should it come back.
  m_HasReportedUnreadable = false;
  m_LabelText = core::MathFunction::GetCurrencyInFormat(balance.Value());
  if (label->text != m_LabelText) label->SetText(m_LabelText);
  m_LabelBalanceText.assign(stored);
  m_LabelIsCurrent = true;
}

// Game speed and pause -------------------------------------------------------------------------

float GameManager::GameSpeedOrNeutral(bool& reported, const char* who) {
  if (const GameManager* manager = Instance.Get()) return manager->GetGameSpeed();
  if (!reported) {
    engine::Log::Warning(std::string(who) + ": no GameManager in the scene; the game speed is taken as 1");
    reported = true;
  }
  return 1.0f;
}

// Values above 1 are cut to 1: 1.5 becomes 1, while 0.5 stays. NaN is refused first because
// std::min would hand it through here. m_OnSpeedChangeEvent is raised by the pause routine, not by
// this setter.
void GameManager::SetGameSpeed(float newGameSpeed) {
  if (std::isnan(newGameSpeed)) {
    engine::Log::Error("SetGameSpeed refused: the speed is not a number");
    return;
  }
  gameSpeed = std::min(newGameSpeed, 1.0f);
}

void GameManager::RegisterEventOnChangingGameSpeec(engine::Callback<> t_RegisterEvent) {
  // Registering the same callback twice has no effect, so a listener hears each change once.
  if (!m_OnSpeedChangeEvent.Contains(t_RegisterEvent)) m_OnSpeedChangeEvent.Add(std::move(t_RegisterEvent));
}

void GameManager::EnableGamePauseFeature() {
  if (!isPauseFeatureEnabled) return;
  m_UserRequestForPauseAndResume = UserRequisitionForPauseAndResume::userRequestForPause;
  m_IsStateInputForPause = true;
  m_IsGamePausedFeaturedAllowed = true;
  m_IsForceResumeExecuted = false;
}

// Blocks new fades from both PauseGame and ResumeGame. A fade already running finishes, since the
// routine does not read this flag.
void GameManager::DisableGamePauseFeature() {
  if (isPauseFeatureEnabled) m_IsGamePausedFeaturedAllowed = false;
}

void GameManager::PauseGame() {
  // The request is recorded before the guards because a routine still in its opening delay reads
  // it afterwards; a refused ResumeGame call can cancel a pause that way.
  m_UserRequestForPauseAndResume = UserRequisitionForPauseAndResume::userRequestForPause;
  if (!m_IsGamePausedFeaturedAllowed || m_IsVisualStateControlleRunning || !m_IsStateInputForPause) return;
  // Either fade with such a duration would never end: a pause could then never be left.
  if (!std::isfinite(pauseSceneAppearDuration) || !std::isfinite(pauseSceneDisappearDuration)) {
    engine::Log::Error("PauseGame refused: the pause fade durations must be finite numbers");
    return;
  }
  m_PauseStartingTime = Now();
  m_PauseDuration = 0.0f;
  // Kept as the speed both fades scale from and the one a normal resume restores.
  m_CurrentGameSpeed = gameSpeed;
  m_IsVisualStateControlleRunning = true;
  if (engine::UIImage* overlay = transparentBackground.Get()) {
    overlay->raycastTarget = true;
    overlay->Object().SetActive(true);
  }
  StartRoutine(ControllerForPauseAndResumeGame(true));
}

void GameManager::ResumeGame() {
  m_UserRequestForPauseAndResume = UserRequisitionForPauseAndResume::userRequestForResume;
  if (!m_IsGamePausedFeaturedAllowed || m_IsVisualStateControlleRunning || m_IsStateInputForPause) return;
  if (!std::isfinite(pauseSceneDisappearDuration)) {
    engine::Log::Error("ResumeGame refused: the pause fade durations must be finite numbers");
    return;
  }
  m_IsVisualStateControlleRunning = true;
  if (engine::UIImage* overlay = transparentBackground.Get()) overlay->raycastTarget = false;
  StartRoutine(ControllerForPauseAndResumeGame(false));
}

void GameManager::SetOverlayAlpha(float overlayAlpha, float labelAlpha) {
  if (engine::UIImage* overlay = transparentBackground.Get()) overlay->color = WithAlpha(m_OverlayColor, overlayAlpha);
  if (engine::UILabel* l = pauseAndCounterText.Get()) l->color = WithAlpha(m_PauseTextColor, labelAlpha);
  if (engine::UILabel* l = tapAnyWhereText.Get()) l->color = WithAlpha(m_TapTextColor, labelAlpha);
}

void GameManager::HideOverlay() {
  if (engine::UIImage* overlay = transparentBackground.Get()) overlay->Object().SetActive(false);
}

engine::FrameRoutine GameManager::ControllerForPauseAndResumeGame(bool t_IsPausing) {
  if (t_IsPausing) co_await engine::WaitSeconds{kPauseDelay};
  // The colours are captured before the fade writes to them, so SetOverlayAlpha changes only the
  // alpha.
  if (const engine::UIImage* overlay = transparentBackground.Get()) m_OverlayColor = overlay->color;
  if (const engine::UILabel* l = pauseAndCounterText.Get()) m_PauseTextColor = l->color;
  if (const engine::UILabel* l = tapAnyWhereText.Get()) m_TapTextColor = l->color;
  const float duration = t_IsPausing ? pauseSceneAppearDuration : pauseSceneDisappearDuration;
  // Taken after the delay, so the delay does not shorten the fade.
  const double end = Now() + duration;

  if (t_IsPausing && m_UserRequestForPauseAndResume == UserRequisitionForPauseAndResume::userRequestForResume) {
    // Resumed within the delay: the pause is cancelled and the speed never touched.
    HideOverlay();
  } else if (t_IsPausing) {
    // A duration of 0 or less fades in at once. The share is clamped: the last frame runs at or
    // after the end and would otherwise overshoot.
    double previous = Now();
    while (duration > 0.0f && previous < end && !m_IsForceResumeExecuted) {
      const double now = Now();
      // h falls from 1 to 0. With a saved speed of 0.8 and a duration of 2 seconds, 0.5 seconds in
      // gives h = 0.75, a speed of 0.6 and labels at alpha 0.25.
      const float h = std::clamp(static_cast<float>((end - now) / duration), 0.0f, 1.0f);
      gameSpeed = m_CurrentGameSpeed * h;
      SetOverlayAlpha((1.0f - h) * kOverlayAlpha, 1.0f - h);
      m_OnSpeedChangeEvent.Invoke();
      previous = now;
      co_await engine::EndOfFrame{};
    }
    // Sets the exact 0 that OnUpdate tests for, including when the loop was skipped or cut short.
    gameSpeed = 0.0f;
    SetOverlayAlpha(kOverlayAlpha, 1.0f);
    m_OnSpeedChangeEvent.Invoke();
    // Changed only once the pause is complete; from here ResumeGame may act and PauseGame may not.
    m_IsStateInputForPause = false;
  } else {
    double previous = Now();
    while (duration > 0.0f && previous < end && !m_IsForceResumeExecuted) {
      const double now = Now();
      // The same share reversed, so h rises from 0 to 1: 0.5 seconds into 2 gives h = 0.25, and a
      // saved speed of 0.8 is back at 0.2.
      const float h = std::clamp(1.0f - static_cast<float>((end - now) / duration), 0.0f, 1.0f);
      gameSpeed = m_CurrentGameSpeed * h;
      SetOverlayAlpha((1.0f - h) * kOverlayAlpha, 1.0f - h);
      m_OnSpeedChangeEvent.Invoke();
      previous = now;
      co_await engine::EndOfFrame{};
    }
    gameSpeed = m_CurrentGameSpeed;
    SetOverlayAlpha(0.0f, 0.0f);
    HideOverlay();
    m_OnSpeedChangeEvent.Invoke();
    m_IsStateInputForPause = true;
  }

  // Runs after any of the branches above and overrides their result with a speed of 1, not the
  // saved speed. When it cuts a pause short, listeners are told of 0 first and then of 1. Clearing
  // the flag keeps it from cutting the next fade short.
  if (m_IsForceResumeExecuted) {
    gameSpeed = 1.0f;
    SetOverlayAlpha(0.0f, 0.0f);
    HideOverlay();
    m_OnSpeedChangeEvent.Invoke();
    m_IsStateInputForPause = true;
    m_IsForceResumeExecuted = false;
  }
  // Released last, so a PauseGame or ResumeGame call made by a speed listener during the routine
  // cannot start a second fade.
  m_IsVisualStateControlleRunning = false;
}

}  // namespace com::orvane::gameplay
