#pragma once
// The gameplay framework's shared state: the in-game currency (one balance kept as text in the
// settings store, with plain and animated additions, a one-time starting gift and a counter label
// refreshed every frame) and the game speed (a factor of 0 to 1 that moving components multiply
// into their motion) with a pause that fades an overlay in while the speed falls to 0 and out while
// it returns. The first instance wins for the whole run; later copies destroy their own object.
//
// The balance text is the culture-independent double text of saved data ("250.75", "1E+15"). A
// stored text that does not parse is a failure of stored data: it reaches the caller of every read
// and addition, is logged, and is never overwritten by an addition.

#include <string>

#include "core/Result.h"
#include "engine/callback/Callback.h"
#include "engine/callback/CallbackList.h"
#include "engine/math/Color.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/routine/FrameRoutine.h"
#include "engine/ui/UIImage.h"
#include "engine/ui/UILabel.h"

namespace com::orvane::gameplay {

class GameManager final : public engine::ComponentOf<GameManager> {
 public:
  enum class UserRequisitionForPauseAndResume { userRequestForPause = 0, userRequestForResume = 1 };

  static constexpr float kCurrencyStep = 0.0167f;
  static constexpr float kPauseDelay = 0.25f;
  static constexpr float kOverlayAlpha = 0.8f;

  static inline engine::Ref<GameManager> Instance;

  // Editor values.
  bool initialFinanceBoost = false;
  int initialBoostAmount = 0;
  bool enableCurrencyForMultiLocation = false;
  engine::Ref<engine::UILabel> coinText;
  bool isPauseFeatureEnabled = true;
  engine::Ref<engine::UIImage> transparentBackground;
  engine::Ref<engine::UILabel> pauseAndCounterText;
  engine::Ref<engine::UILabel> tapAnyWhereText;
  float pauseSceneAppearDuration = 0.5f;
  float pauseSceneDisappearDuration = 0.5f;

  // Currency.
  core::Result<double> GetInGameCurrency() const;
  // Stored balance = balance read now + amount, written at once. Refused (logged, nothing written)
  // for an amount that is not a finite number, a sum out of the number range, or a stored text
  // that does not parse.
  core::Status UpdateInGameCurrency(double t_CurrencyAmount);
  core::Status DeductInGameCurrency(double t_CurrencyAmount) { return UpdateInGameCurrency(-t_CurrencyAmount); }
  // Adds the amount over `duration` seconds of game time in steps of 0.0167 s, each a growing share
  // of what is left, and ends exactly `amount` higher; then calls onFinished. While one runs, a
  // further call adds at once and its callback is never called. An amount or duration that is not
  // a finite number is refused with a log line.
  void UpdateInGameCurrencyAnimated(double t_CurrencyAmount, float t_AnimationDuration = 1.0f,
                                    engine::Callback<> t_OnAnimationFinished = {});
  // The form buttons bind to: one second, no callback.
  void AddInGameCurrencyAnimated(float t_CurrencyAmount) { UpdateInGameCurrencyAnimated(t_CurrencyAmount); }
  void ResetInGameCurrency();
  bool IsCurrencyAnimationRunning() const { return m_IsCurrencyAnimationRunning; }
  const std::string& CurrencyKey() const;

  // Game speed and pause.
  float GetGameSpeed() const { return gameSpeed; }
  // Capped at 1, no lower cap; listeners are not called. NaN is refused with a log line.
  void SetGameSpeed(float newGameSpeed);
  bool IsGamePaused() const { return gameSpeed == 0.0f; }
  float GetPauseDuration() const { return m_PauseDuration; }
  void RegisterEventOnChangingGameSpeec(engine::Callback<> t_RegisterEvent);
  void EnableGamePauseFeature();
  void DisableGamePauseFeature();
  bool IsGamePauseFeatureEnabled() const { return m_IsGamePausedFeaturedAllowed; }
  void PauseGame();
  void ResumeGame();
  void ForceResume() { m_IsForceResumeExecuted = true; }

  // Read-only state for tools and tests.
  UserRequisitionForPauseAndResume LastRequest() const { return m_UserRequestForPauseAndResume; }
  bool IsPauseTransitionRunning() const { return m_IsVisualStateControlleRunning; }
  bool IsNextRequestPause() const { return m_IsStateInputForPause; }

  // With no manager in the scene, a caller gets this speed (and logs one line through `reported`).
  static float GameSpeedOrNeutral(bool& reported, const char* who);

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnUpdate() override;

 private:
  engine::FrameRoutine CurrencyAnimation(double amount, float duration, engine::Callback<> onFinished);
  engine::FrameRoutine ControllerForPauseAndResumeGame(bool t_IsPausing);
  // Adds and reports the stored value it wrote, so an animation can carry the text's rounding.
  core::Status AddToStoredBalance(double amount, double* written);
  void RefreshCoinText();
  void SetOverlayAlpha(float overlayAlpha, float labelAlpha);
  void HideOverlay();
  double Now() const;

  UserRequisitionForPauseAndResume m_UserRequestForPauseAndResume =
      UserRequisitionForPauseAndResume::userRequestForPause;
  bool m_IsGamePausedFeaturedAllowed = false;
  bool m_IsForceResumeExecuted = false;
  bool m_IsVisualStateControlleRunning = false;
  bool m_IsStateInputForPause = true;
  float gameSpeed = 1.0f;
  float m_CurrentGameSpeed = 1.0f;
  double m_PauseStartingTime = 0.0;
  float m_PauseDuration = 0.0f;
  std::string IN_GAME_CURRENCY_REFERENCE = "IN_GAME_CURRENCY_REFERENCE";
  std::string IS_FINANCIAL_BOOST_GIVEN = "IS_FINANCIAL_BOOST_GIVEN";
  std::string m_MultiLocationKey = "IN_GAME_CURRENCY_REFERENCE_";
  engine::CallbackList<> m_OnSpeedChangeEvent;
  std::string m_BalanceText;  // the last balance text written
  bool m_IsCurrencyAnimationRunning = false;

  // The colours captured at the start of a fade.
  engine::Color m_OverlayColor;
  engine::Color m_PauseTextColor;
  engine::Color m_TapTextColor;

  // The label refresh reports an unreadable balance once, until the stored text changes.
  std::string m_UnreadableTextReported;
  bool m_HasReportedUnreadable = false;
  // What the label was last set from, so that an unchanged balance costs a comparison.
  std::string m_LabelBalanceText;
  std::string m_LabelText;
  bool m_LabelIsCurrent = false;
};

}  // namespace com::orvane::gameplay
