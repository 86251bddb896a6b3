#include "gameplay/HapticFeedbackController.h"

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/device/Vibration.h"
#include "engine/object/SingleInstance.h"
#include "engine/reflect/TypeRegistry.h"

namespace {

const engine::RegisterComponent<HapticFeedbackController> kHapticFeedbackControllerType{
    "HapticFeedbackController", [](auto& t) {
      t.Method("EnableHapticFeedback", &HapticFeedbackController::EnableHapticFeedback);
      t.Method("DisableHapticFeedback", &HapticFeedbackController::DisableHapticFeedback);
      t.Method("TapVibrate", &HapticFeedbackController::TapVibrate);
      t.Method("TapVibrateCustom", &HapticFeedbackController::TapVibrateCustom);
      t.Method("TapVibratePattern", &HapticFeedbackController::TapVibratePattern);
      t.Method("TapCancelVibrate", &HapticFeedbackController::TapCancelVibrate);
      t.Method("TapPopVibrate", &HapticFeedbackController::TapPopVibrate);
      t.Method("TapPeekVibrate", &HapticFeedbackController::TapPeekVibrate);
      t.Method("TapNopeVibrate", &HapticFeedbackController::TapNopeVibrate);
    }};

}  // namespace

void HapticFeedbackController::OnCreate() { engine::single_instance::FirstWinsAndSurvives(Instance, *this); }

bool HapticFeedbackController::IsHapticFeedbackEnabled() const {
  return engine::CurrentSettings().GetInt(IS_HAPTIC_FEEDBACK_ENABLED, 1) == 1;
}

void HapticFeedbackController::EnableHapticFeedback() { engine::CurrentSettings().SetInt(IS_HAPTIC_FEEDBACK_ENABLED, 1); }

void HapticFeedbackController::DisableHapticFeedback() {
  engine::CurrentSettings().SetInt(IS_HAPTIC_FEEDBACK_ENABLED, 0);
}

void HapticFeedbackController::TapVibrate() {
  if (IsHapticFeedbackEnabled()) engine::Vibration::Of(GetEngine()).Vibrate();
}

// The other kinds of tap have no vibration of their own here: they only read the switch.
void HapticFeedbackController::TapVibrateCustom() { (void)IsHapticFeedbackEnabled(); }
void HapticFeedbackController::TapVibratePattern() { (void)IsHapticFeedbackEnabled(); }
void HapticFeedbackController::TapCancelVibrate() { (void)IsHapticFeedbackEnabled(); }
void HapticFeedbackController::TapPopVibrate() { (void)IsHapticFeedbackEnabled(); }
void HapticFeedbackController::TapPeekVibrate() { (void)IsHapticFeedbackEnabled(); }
void HapticFeedbackController::TapNopeVibrate() { (void)IsHapticFeedbackEnabled(); }
