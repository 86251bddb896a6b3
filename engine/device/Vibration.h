#pragma once
// The device's vibration, an engine service. Every request is recorded (frame and length), felt or
// not, so tests and tools can see what asked to vibrate. The motor is a game controller's rumble
// where one is attached; where nothing can vibrate, requests are recorded only, and that is logged
// once.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/device/VibrationMotor.h"

namespace engine {

class Engine;

struct VibrationRequest {
  uint64_t frame = 0;
  int milliseconds = 0;
  bool felt = false;
};

class Vibration {
 public:
  // The length of a plain tap vibration.
  static constexpr int kDefaultMilliseconds = 400;

  // The engine's vibration, installed with a controller rumble on first use.
  static Vibration& Of(Engine& engine);

  Vibration(Engine& engine, std::unique_ptr<VibrationMotor> motor);

  void Vibrate(int milliseconds = kDefaultMilliseconds);

  const std::vector<VibrationRequest>& Requests() const { return requests_; }
  std::size_t RequestCount() const { return requests_.size(); }
  void ClearRequests() { requests_.clear(); }

  // Null: nothing vibrates.
  void SetMotor(std::unique_ptr<VibrationMotor> motor) { motor_ = std::move(motor); }

 private:
  Engine& engine_;
  std::unique_ptr<VibrationMotor> motor_;
  std::vector<VibrationRequest> requests_;
  bool reportedUnfelt_ = false;
};

}  // namespace engine
