#pragma once
// Vibration through SDL's rumble of the first attached game controller. Only where SDL already runs
// (a window): a headless run never starts SDL, and then no request is felt.

#include "engine/device/VibrationMotor.h"

struct _SDL_GameController;

namespace engine {

class ControllerRumble final : public VibrationMotor {
 public:
  ControllerRumble() = default;
  ~ControllerRumble() override;
  ControllerRumble(const ControllerRumble&) = delete;
  ControllerRumble& operator=(const ControllerRumble&) = delete;

  bool Vibrate(int milliseconds) override;

 private:
  // The attached controller, opened on demand (one may be plugged in at any time).
  _SDL_GameController* Controller();

  _SDL_GameController* controller_ = nullptr;
  bool subsystemStarted_ = false;
};

}  // namespace engine
