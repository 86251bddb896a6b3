#pragma once
// What actually shakes: a device's motor, a game controller's rumble, or nothing at all.

namespace engine {

class VibrationMotor {
 public:
  virtual ~VibrationMotor() = default;
  // Starts a vibration of `milliseconds`. Returns whether a device will feel it.
  virtual bool Vibrate(int milliseconds) = 0;
};

}  // namespace engine
