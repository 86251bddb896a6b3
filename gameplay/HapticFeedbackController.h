#pragma once
// One switchable place for game code to vibrate the device. The switch is stored (on unless the
// store says otherwise); only the plain tap vibrates, the other kinds of tap read the switch and do
// nothing more. One instance lives for the whole run.

#include <string>

#include "engine/object/Component.h"
#include "engine/object/Handle.h"

class HapticFeedbackController final : public engine::ComponentOf<HapticFeedbackController> {
 public:
  static inline engine::Ref<HapticFeedbackController> Instance;

  const std::string IS_HAPTIC_FEEDBACK_ENABLED = "IS_HAPTIC_FEEDBACK_ENABLED";

  // Only a stored 1 (or no value) is on: 0, 2 or anything else is off.
  bool IsHapticFeedbackEnabled() const;
  void EnableHapticFeedback();
  void DisableHapticFeedback();

  void TapVibrate();
  void TapVibrateCustom();
  void TapVibratePattern();
  void TapCancelVibrate();
  void TapPopVibrate();
  void TapPeekVibrate();
  void TapNopeVibrate();

  void OnCreate() override;
};
