#pragma once
// Drops the time scale at once and raises it back towards 1 every frame at a fixed real-time rate.
// `SlowmoManager` and `TimeManager` are the same behaviour under two names.

#include "engine/core/Engine.h"
#include "engine/math/MathUtil.h"
#include "engine/object/Component.h"
#include "engine/object/SingleInstance.h"

template <class Derived>
class SlowMotionRecovery : public engine::ComponentOf<Derived> {
 public:
  static inline engine::Ref<Derived> Instance;

  float slowdownFactor = 0.05f;
  float slowdownLength = 2.0f;

  void DoSlowmotion() {
    engine::Time& time = this->GetEngine().GetTime();
    time.SetTimeScale(slowdownFactor);
    time.SetFixedDelta(time.TimeScale() * 0.02f);
  }

  void OnCreate() override { engine::single_instance::FirstWinsForScene(Instance, static_cast<Derived&>(*this)); }

  void OnUpdate() override {
    engine::Time& time = this->GetEngine().GetTime();
    // A recovery of no length (or a negative one, which would drive time down to a stop) is over
    // at once; dividing by it would give an infinite or NaN scale.
    if (!(slowdownLength > 0.0f)) {
      time.SetTimeScale(1.0f);
      return;
    }
    const float scale = time.TimeScale() + (1.0f / slowdownLength) * time.RealDelta();
    time.SetTimeScale(engine::math::Clamp(scale, 0.0f, 1.0f));
  }
};

class SlowmoManager final : public SlowMotionRecovery<SlowmoManager> {};
class TimeManager final : public SlowMotionRecovery<TimeManager> {};
