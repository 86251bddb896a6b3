#pragma once
// One timed offer: a booster that the player unlocks by watching a rewarded ad. While the booster
// is off, its offer panel appears now and then for a few seconds with an ad button; a completed
// rewarded ad turns it on for `durationForMonetization` seconds, counted down on the purchased
// panel. The active flag and the remaining time are kept in the settings store, so a booster that
// was running when the app closed goes on with the time it had left.

#include <string>

#include "engine/animation/Animator.h"
#include "engine/callback/EventList.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/object/SceneObject.h"
#include "engine/routine/FrameRoutine.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UILabel.h"

namespace com::orvane::gameplay::service {

class UIMonetizationController final : public engine::ComponentOf<UIMonetizationController> {
 public:
  // Editor values.
  std::string trackerName;
  int durationForMonetization = 60;
  int randomDelayOnOffer = 30;
  engine::Ref<engine::Animator> panelAnimatorReference;
  engine::Ref<engine::SceneObject> panelForOffer;
  engine::Ref<engine::SceneObject> panelForPurchased;
  engine::Ref<engine::UILabel> remainingTimeText;
  engine::Ref<engine::UIButton> adButton;
  engine::EventList<> OnMonetizationStart;
  engine::EventList<> OnMonetizationEnd;

  UIMonetizationController() = default;
  // A clone takes the editor values and starts without a routine.
  UIMonetizationController(const UIMonetizationController& o)
      : ComponentOf<UIMonetizationController>(o),
        trackerName(o.trackerName),
        durationForMonetization(o.durationForMonetization),
        randomDelayOnOffer(o.randomDelayOnOffer),
        panelAnimatorReference(o.panelAnimatorReference),
        panelForOffer(o.panelForOffer),
        panelForPurchased(o.panelForPurchased),
        remainingTimeText(o.remainingTimeText),
        adButton(o.adButton),
        OnMonetizationStart(o.OnMonetizationStart),
        OnMonetizationEnd(o.OnMonetizationEnd) {}

  // Starts the offer routine; a start while it runs, or while a stopped one has not yet ended,
  // keeps that one routine.
  void StartMonetizationController();
  // The routine ends the next time it comes round to the top of its cycle.
  void StopMonetizationController();
  bool IsMonetizationActive() const;
  int GetRemainingTimeForMonetization() const;
  // One second off the stored time; at 0 the booster ends. A stored time of 0 or less is kept.
  void DeductRemainingTime();

  bool IsMonetizationControllerRunning() const { return m_IsMonetizationControllerRunning; }
  // The countdown's text for r whole seconds: 75 is "01:15", 600 is "010:00".
  static std::string RemainingTimeText(int r);
  // The two stored keys, from `trackerName` as it is now.
  const std::string& ActiveKey() const;
  const std::string& RemainingTimeKey() const;

  void OnCreate() override;

 private:
  void OnAdButton();
  void ActivateMonetization();
  engine::FrameRoutine MonetizationRoutine();
  void Trigger(const char* name);
  static void SetActive(engine::Ref<engine::SceneObject>& object, bool active);

  // The keys are built again only when the name changes: the boosters' state is read every frame.
  void BuildKeys() const;

  bool m_IsMonetizationControllerRunning = false;
  engine::RoutineId m_Routine;
  mutable std::string m_KeysBuiltFor;
  mutable std::string m_ActiveKey;
  mutable std::string m_RemainingTimeKey;
  mutable bool m_KeysBuilt = false;
};

}  // namespace com::orvane::gameplay::service
