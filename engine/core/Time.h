#pragma once
// The clocks of one run. Game delta = real delta x the time scale read at the start of the frame;
// game time freezes at time scale 0, real time does not.

#include <cstdint>

namespace engine {

class Time {
 public:
  // Seconds of the current frame; inside a fixed step these read the fixed step.
  float Delta() const { return inFixedStep_ ? fixedDelta_ : gameDelta_; }
  float GameDelta() const { return gameDelta_; }
  float RealDelta() const { return realDelta_; }
  double GameTime() const { return gameTime_; }
  double RealTime() const { return realTime_; }
  // Seconds since the run started, read now (the same as RealTime headless).
  double SinceStart() const { return realTime_; }
  uint64_t FrameCount() const { return frame_; }

  float TimeScale() const { return timeScale_; }
  // Negative scales read as 0. A scale that is not a finite number is refused with an error line:
  // it would carry into every later game time.
  void SetTimeScale(float s);
  float FixedDelta() const { return fixedDelta_; }
  // At least 1e-5 s; a step that is not a finite number is refused with an error line.
  void SetFixedDelta(float h);
  int MaxFixedStepsPerFrame() const { return maxFixedSteps_; }
  void SetMaxFixedStepsPerFrame(int n) { maxFixedSteps_ = n < 1 ? 1 : n; }
  bool InFixedStep() const { return inFixedStep_; }

  int TargetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  int VSyncCount() const { return vsyncCount_; }
  void SetVSyncCount(int n) { vsyncCount_ = n; }

 private:
  friend class Engine;
  float gameDelta_ = 0.0f;
  float realDelta_ = 0.0f;
  double gameTime_ = 0.0;
  double realTime_ = 0.0;
  double fixedAccumulator_ = 0.0;
  uint64_t frame_ = 0;
  float timeScale_ = 1.0f;
  float fixedDelta_ = 0.02f;
  int maxFixedSteps_ = 8;
  bool inFixedStep_ = false;
  int targetFrameRate_ = -1;
  int vsyncCount_ = 0;
};

// Where the real delta of each frame comes from.
class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds since the previous frame.
  virtual double NextFrameDelta() = 0;
};

// Exactly 1/60 s a frame: headless runs repeat exactly.
class HeadlessClock final : public Clock {
 public:
  explicit HeadlessClock(double step = 1.0 / 60.0) : step_(step) {}
  double NextFrameDelta() override { return step_; }

 private:
  double step_;
};

}  // namespace engine
