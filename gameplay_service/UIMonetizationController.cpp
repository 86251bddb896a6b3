/*
 * Runs a booster's cycle as one coroutine whose state lives in the settings store, not in members.
 * The ad button and the routine meet through that store: a completed ad writes the time and the
 * active flag, and the routine sees the flag at its next check and moves on to the countdown. Each
 * tick then takes a second off the stored time until the last one clears the flag. Stopping only
 * clears a running flag that the routine tests at the top of its cycle, so a countdown under way
 * still runs to its end.
 */
#include "gameplay_service/UIMonetizationController.h"

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/random/Random.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/settings/SettingsStore.h"
#include "gameplay_service/UniversalAdsController.h"

namespace com::orvane::gameplay::service {
namespace {

const engine::RegisterComponent<UIMonetizationController> kUIMonetizationControllerType{
    "UIMonetizationController", [](auto& t) {
      t.Field("trackerName", &UIMonetizationController::trackerName,
          "Names the booster's two settings-store keys (active flag and seconds left)");
      t.Field("durationForMonetization", &UIMonetizationController::durationForMonetization,
          "Seconds the booster stays on after a completed rewarded ad");
      t.Field("randomDelayOnOffer", &UIMonetizationController::randomDelayOnOffer,
          "Seconds that scale the random pauses before the offer panel shows again");
      t.Field("panelAnimatorReference", &UIMonetizationController::panelAnimatorReference,
          "Animator given the APPEAR and DISAPPEAR triggers of the panels");
      t.Field("panelForOffer", &UIMonetizationController::panelForOffer,
          "Panel with the ad button, shown while the booster is off");
      t.Field("panelForPurchased", &UIMonetizationController::panelForPurchased,
          "Panel with the countdown, shown while the booster is on");
      t.Field("remainingTimeText", &UIMonetizationController::remainingTimeText, "Label for the countdown (mm:ss)");
      t.Field("adButton", &UIMonetizationController::adButton,
          "Button that asks for a rewarded ad to turn the booster on");
      t.Field("OnMonetizationStart", &UIMonetizationController::OnMonetizationStart,
          "Called when the booster turns on, and when a running one is resumed");
      t.Field("OnMonetizationEnd", &UIMonetizationController::OnMonetizationEnd,
          "Called when the booster's time runs out");
      t.Method("StartMonetizationController", &UIMonetizationController::StartMonetizationController);
      t.Method("StopMonetizationController", &UIMonetizationController::StopMonetizationController);
      t.Method("DeductRemainingTime", &UIMonetizationController::DeductRemainingTime);
    }};

constexpr int kShowingTimeMin = 5;
constexpr int kShowingTimeEnd = 10;  // exclusive

bool ActiveInScene(const engine::Ref<engine::SceneObject>& object) {
  const engine::SceneObject* o = object.Get();
  return o && o->ActiveInHierarchy();
}

}  // namespace

std::string UIMonetizationController::RemainingTimeText(int r) {
  const std::string minutes = (r >= -59 && r <= 59) ? "00" : "0" + std::to_string(r / 60);
  const int s = r % 60;
  // Below ten, r % 10 equals s because 60 is a multiple of 10: for r = 65, s is 5 and the text is
  // "01:05".
  const std::string seconds = s > 9 ? std::to_string(s) : "0" + std::to_string(r % 10);
  return minutes + ":" + seconds;
}

// The name is part of both keys, so two controllers with the same trackerName share one booster's
// state. Renaming at run time moves on to other keys and leaves the old values in the store.
void UIMonetizationController::BuildKeys() const {
  if (m_KeysBuilt && m_KeysBuiltFor == trackerName) return;
  m_KeysBuiltFor = trackerName;
  m_ActiveKey = "TRACKER_FOR_ACTIVE_" + trackerName + "_MONETIZATION";
  m_RemainingTimeKey = "TRACKER_FOR_REMAINING_TIME_" + trackerName;
  m_KeysBuilt = true;
}

const std::string& UIMonetizationController::ActiveKey() const {
  BuildKeys();
  return m_ActiveKey;
}

const std::string& UIMonetizationController::RemainingTimeKey() const {
  BuildKeys();
  return m_RemainingTimeKey;
}

void UIMonetizationController::OnCreate() {
  if (engine::UIButton* button = adButton.Get()) {
    // Bound once, at creation: a button assigned to adButton later gets no listener from here.
    button->AddListener(engine::Callback<>::Bind(this, &UIMonetizationController::OnAdButton));
  }
}

bool UIMonetizationController::IsMonetizationActive() const {
  // A key that was never written reads as 0, so a new booster starts off.
  return engine::CurrentSettings().GetInt(ActiveKey(), 0) == 1;
}

int UIMonetizationController::GetRemainingTimeForMonetization() const {
  return engine::CurrentSettings().GetInt(RemainingTimeKey(), 0);
}

void UIMonetizationController::DeductRemainingTime() {
  engine::SettingsStore& store = engine::CurrentSettings();
  const int r = store.GetInt(RemainingTimeKey(), 0);
  // Stopping at 0 keeps OnMonetizationEnd from being called again by further deductions after the
  // boost has ended.
  if (r <= 0) return;
  store.SetInt(RemainingTimeKey(), r - 1);
  if (r - 1 == 0) {
    // The flag goes off before the listeners run, so one that asks IsMonetizationActive already
    // reads false. A stored 1 becomes 0 and gets here; a stored 2 becomes 1 and does not.
    store.SetInt(ActiveKey(), 0);
    OnMonetizationEnd.Invoke();
  }
}

void UIMonetizationController::OnAdButton() {
  // No ads controller counts as no ad ready.
  UniversalAdsController* ads = UniversalAdsController::Instance.Get();
  // A running boost refuses another ad, because activation overwrites the remaining time instead
  // of adding to it.
  if (!ads || !ads->IsRewardedVideoAdReady() || IsMonetizationActive()) return;
  ads->ShowRewardVideoAd(engine::Callback<>::Bind(this, &UIMonetizationController::ActivateMonetization), {}, {});
}

void UIMonetizationController::ActivateMonetization() {
  engine::SettingsStore& store = engine::CurrentSettings();
  // Both values are stored before the listeners run, so they read the new state. The routine calls
  // the same list again when it enters its countdown, so listeners must accept more than one call
  // for one boost.
  store.SetInt(RemainingTimeKey(), durationForMonetization);
  store.SetInt(ActiveKey(), 1);
  OnMonetizationStart.Invoke();
}

void UIMonetizationController::StartMonetizationController() {
  if (m_IsMonetizationControllerRunning) return;
  m_IsMonetizationControllerRunning = true;
  // A routine stopped but still finishing its cycle sees the flag again at the top and goes on:
  // a second routine would deduct every second twice.
  if (GetEngine().Routines().IsRunning(m_Routine)) return;
  m_Routine = StartRoutine(MonetizationRoutine());
}

void UIMonetizationController::StopMonetizationController() {
  m_IsMonetizationControllerRunning = false;
  // The trigger is sent only while one of the panels is active in the scene.
  if (ActiveInScene(panelForOffer) || ActiveInScene(panelForPurchased)) Trigger("DISAPPEAR");
}

void UIMonetizationController::Trigger(const char* name) {
  if (engine::Animator* animator = panelAnimatorReference.Get()) animator->SetTrigger(name);
}

void UIMonetizationController::SetActive(engine::Ref<engine::SceneObject>& object, bool active) {
  if (engine::SceneObject* o = object.Get()) o->SetActive(active);
}

engine::FrameRoutine UIMonetizationController::MonetizationRoutine() {
  const engine::WaitSeconds tick{1.0};
  // Read once per routine: a changed randomDelayOnOffer takes effect only when a new routine
  // starts.
  const float delay = static_cast<float>(randomDelayOnOffer);
  while (m_IsMonetizationControllerRunning) {
    if (IsMonetizationActive()) {
      OnMonetizationStart.Invoke();
      SetActive(panelForOffer, false);
      SetActive(panelForPurchased, true);
      Trigger("APPEAR");
      // The number of ticks is fixed here, while the label reads the store anew each time. With 3
      // seconds left it shows 00:03, 00:02 and 00:01, and the third deduction ends the boost.
      const int n = GetRemainingTimeForMonetization();
      for (int k = 0; k < n; ++k) {
        if (engine::UILabel* label = remainingTimeText.Get()) label->SetText(RemainingTimeText(GetRemainingTimeForMonetization()));
        co_await tick;
        DeductRemainingTime();
      }
      Trigger("DISAPPEAR");
      // The panels are swapped only after this pause, which for a delay of 30 lasts 15 to 30
      // seconds.
      co_await engine::WaitSeconds{engine::CurrentRandom().Range(0.5f * delay, delay)};
      SetActive(panelForOffer, true);
      SetActive(panelForPurchased, false);
      continue;
    }
    const UniversalAdsController* ads = UniversalAdsController::Instance.Get();
    if (ads && ads->IsRewardedVideoAdReady()) {
      // For a delay of 30 the offer waits 18 to 24 seconds before it appears.
      co_await engine::WaitSeconds{engine::CurrentRandom().Range(0.6f * delay, 0.8f * delay)};
      SetActive(panelForOffer, true);
      SetActive(panelForPurchased, false);
      Trigger("APPEAR");
      // The upper bound is exclusive, so the offer stays for 5 to 9 ticks of a second.
      const int showing = engine::CurrentRandom().Range(kShowingTimeMin, kShowingTimeEnd);
      for (int k = 0; k < showing && !IsMonetizationActive(); ++k) co_await tick;
      // If the boost came on during the offer, no DISAPPEAR is sent: the next cycle swaps the
      // panels and triggers APPEAR for the countdown.
      if (!IsMonetizationActive()) Trigger("DISAPPEAR");
      continue;
    }
    // With no ad ready, readiness is asked again after a second; without this wait the loop would
    // spin and never give the frame back.
    co_await tick;
  }
}

}  // namespace com::orvane::gameplay::service
