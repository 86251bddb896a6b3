/*
 * Passes each request to the motor and records the outcome under the current frame number; the
 * service is created the first time it is asked for.
 */
#include "engine/device/Vibration.h"

#include "engine/core/Engine.h"
#include "engine/device/ControllerRumble.h"
#include "engine/log/Log.h"

namespace engine {

Vibration& Vibration::Of(Engine& engine) {
  if (Vibration* v = engine.Service<Vibration>()) return *v;
  return engine.InstallService(std::make_unique<Vibration>(engine, std::make_unique<ControllerRumble>()));
}

Vibration::Vibration(Engine& engine, std::unique_ptr<VibrationMotor> motor)
    : engine_(engine), motor_(std::move(motor)) {}

void Vibration::Vibrate(int milliseconds) {
  // A missing motor counts as not felt.
  const bool felt = motor_ && motor_->Vibrate(milliseconds);
  requests_.push_back({engine_.GetTime().FrameCount(), milliseconds, felt});
  // ClearRequests and SetMotor leave this flag set, so neither brings the message back.
  if (!felt && !reportedUnfelt_) {
    reportedUnfelt_ = true;
    Log::Info("Vibration: no game controller can vibrate; requests are recorded only");
  }
}

}  // namespace engine
