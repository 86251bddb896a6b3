#pragma once
// Timed power-ups under one shared countdown. Activating one calls the caller's start callback at
// once and starts (or, when stackable, extends) its countdown; the pre-warning callback runs when
// its share of the duration is left and the end callback when the time runs out. The countdown
// steps every 0.0167 s of game time while any power-up runs, and once more after the last ends.

#include <vector>

#include "engine/callback/Callback.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/routine/FrameRoutine.h"
#include "gameplay/PowerUp.h"

namespace com::orvane::gameplay {

class PowerUpController final : public engine::ComponentOf<PowerUpController> {
 public:
  static constexpr float kCountdownCycle = 0.0167f;

  // Editor values.
  std::vector<PowerUp> powerUp;

  // Logs "Invalid PowerUp Index" for an index outside the list.
  bool IsValidPowerUp(int t_PowerUpIndex) const;
  bool IsPowerUpActive(int t_PowerUpIndex) const;
  void ActivePowerUp(int t_PowerUpIndex, engine::Callback<> OnPowerUpStart = {},
                     engine::Callback<> OnPreWarningForEndOfPowerUp = {}, engine::Callback<> OnPowerUpEnd = {});
  // Ends every power-up without calling any callback.
  void ResetPowerUp();

  bool IsLifeCycleControllerRunning() const;

  void OnCreate() override;

 private:
  engine::FrameRoutine ControllerForPowerUpLifeCycle();
  // One countdown step; returns whether any power-up was active in it.
  bool CountDown();

  bool m_IsPowerUpLifeCycleControllerRunning = false;
  int m_NumberOfPowerUp = 0;
  engine::RoutineId m_LifeCycleRoutine{};
  bool m_StartingLifeCycle = false;
};

}  // namespace com::orvane::gameplay
