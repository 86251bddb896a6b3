/*
 * Shows and hides one hint by firing animator triggers, with a flag that makes repeated shows and
 * hides harmless. A show that asks for it also adds a touch-down handler, and that touch ends in
 * the same HideTutorial as a direct call, which takes the handler off again.
 */
#include "gameplay/TutorialController.h"

#include "engine/log/Log.h"
#include "engine/object/SingleInstance.h"
#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::gameplay {

namespace {

const engine::RegisterComponent<TutorialController> kTutorialControllerType{"TutorialController", [](auto& t) {
  t.Field("levelManagerReference", &TutorialController::levelManagerReference,
      "The level tracker the limit is read against (optional: no limit)");
  t.Field("showTutorialUntillLevel", &TutorialController::showTutorialUntillLevel,
      "The hint shows only while the stored level is below this (1 to 5)");
  t.Field("tutorialAnimator", &TutorialController::tutorialAnimator,
      "The hint's animator: triggers \"APPEAR\" and \"DISAPPEAR\"");
  t.Method("ShowTutorial", &TutorialController::ShowTutorial);
  t.Method("HideTutorial", &TutorialController::HideTutorial);
}};

// Built afresh for both adding and removing, so the two must bind the same object and method to
// match.
engine::Callback<engine::Vec3, int> Handler(TutorialController* self) {
  return engine::Callback<engine::Vec3, int>::Bind(self, &TutorialController::OnTouchDown);
}

}  // namespace

void TutorialController::OnCreate() { engine::single_instance::FirstWinsForScene(Instance, *this); }

void TutorialController::Trigger(const char* name) {
  // Without an animator the hint still counts as showing, and the touch handling goes on.
  if (tutorialAnimator) tutorialAnimator->SetTrigger(name);
}

void TutorialController::ShowTutorial(bool t_IsTutorialDisappearByUserInput) {
  m_IsTutorialDisappearByUserInput = t_IsTutorialDisappearByUserInput;
  if (m_IsTutorialShowing) return;
  // With a limit of 3, levels up to 2 show the hint and level 3 does not.
  if (levelManagerReference && levelManagerReference->GetCurrentLevel() >= showTutorialUntillLevel) return;
  m_IsTutorialShowing = true;
  Trigger("APPEAR");
  if (m_IsTutorialDisappearByUserInput) AttachTouchHandler();
}

void TutorialController::HideTutorial() {
  if (!m_IsTutorialShowing) return;
  m_IsTutorialShowing = false;
  Trigger("DISAPPEAR");
  // Whatever the flag says now: a second show may have changed it while the handler was on.
  DetachTouchHandler();
}

void TutorialController::OnTouchDown(engine::Vec3, int) { HideTutorial(); }

void TutorialController::AttachTouchHandler() {
  // A remembered owner means the handler is already on; adding it twice would leave one behind
  // after a single removal.
  if (m_TouchHandlerOwner) return;
  service::GlobalTouchController* touch = service::GlobalTouchController::Instance.Get();
  if (!touch) {
    engine::Log::Warning("No global touch controller: the tutorial hint will not hide on a touch");
    return;
  }
  touch->OnTouchDown.Add(Handler(this));
  m_TouchHandlerOwner = touch;
}

void TutorialController::DetachTouchHandler() {
  if (service::GlobalTouchController* touch = m_TouchHandlerOwner.Get()) touch->OnTouchDown.Remove(Handler(this));
  // Cleared even if the controller is gone, so that a later show can attach again.
  m_TouchHandlerOwner.Reset();
}

}  // namespace com::orvane::gameplay
