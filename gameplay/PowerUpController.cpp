#include "gameplay/PowerUpController.h"

#include <utility>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::gameplay {

namespace {

const engine::RegisterRecord<PowerUp> kPowerUpType{"PowerUp", [](auto& t) {
  t.Field("skillName", &PowerUp::skillName, "A name for designers; not read by the game");
  t.Field("isStackable", &PowerUp::isStackable,
      "An activation while it runs adds a whole duration instead of restarting it");
  t.Field("durationOfPowerUp", &PowerUp::durationOfPowerUp, "Seconds of game time it lasts (0 to 20)");
  t.Field("warningBeforeEndTime", &PowerUp::warningBeforeEndTime,
      "Share of the duration left when the pre-warning callback runs (0 to 0.5)");
}};

const engine::RegisterComponent<PowerUpController> kPowerUpControllerType{"PowerUpController", [](auto& t) {
  t.Field("powerUp", &PowerUpController::powerUp, "The power-ups, by index");
  t.Method("ResetPowerUp", &PowerUpController::ResetPowerUp);
}};

// Forgets the stored callback before calling it: a callback that activates the power-up again
// stores new callbacks, and they must survive this call.
void CallOnce(engine::Callback<>& stored) {
  if (!stored) return;
  engine::Callback<> call = std::move(stored);
  stored = {};
  call();
}

}  // namespace

void PowerUpController::OnCreate() {
  m_NumberOfPowerUp = static_cast<int>(powerUp.size());
  for (PowerUp& p : powerUp) {
    p.preEndTimeForPowerUp = p.durationOfPowerUp - p.durationOfPowerUp * (1.0f - p.warningBeforeEndTime);
  }
}

bool PowerUpController::IsValidPowerUp(int t_PowerUpIndex) const {
  // The list may have been shortened since creation: both bounds hold.
  if (t_PowerUpIndex >= 0 && t_PowerUpIndex < m_NumberOfPowerUp &&
      t_PowerUpIndex < static_cast<int>(powerUp.size()))
    return true;
  engine::Log::Error("Invalid PowerUp Index");
  return false;
}

bool PowerUpController::IsPowerUpActive(int t_PowerUpIndex) const {
  return IsValidPowerUp(t_PowerUpIndex) && powerUp[t_PowerUpIndex].remainingTimeForPowerUp > 0.0f;
}

void PowerUpController::ActivePowerUp(int t_PowerUpIndex, engine::Callback<> OnPowerUpStart,
                                      engine::Callback<> OnPreWarningForEndOfPowerUp,
                                      engine::Callback<> OnPowerUpEnd) {
  if (!IsValidPowerUp(t_PowerUpIndex)) return;
  if (OnPowerUpStart) OnPowerUpStart();
  PowerUp& p = powerUp[t_PowerUpIndex];
  p.IsPreWarningEventTriggered = false;
  p.OnPreWarningForEndOfPowerUp = std::move(OnPreWarningForEndOfPowerUp);
  p.OnPowerUpEnd = std::move(OnPowerUpEnd);
  if (p.remainingTimeForPowerUp > 0.0f && p.isStackable) {
    p.remainingTimeForPowerUp += p.durationOfPowerUp;
  } else {
    p.remainingTimeForPowerUp = p.durationOfPowerUp;
  }
  if (!IsLifeCycleControllerRunning()) {
    m_IsPowerUpLifeCycleControllerRunning = true;
    // Its first step runs now, before its id is known: a callback in it that activates again must
    // see it running.
    m_StartingLifeCycle = true;
    const engine::RoutineId id = StartRoutine(ControllerForPowerUpLifeCycle());
    m_StartingLifeCycle = false;
    m_LifeCycleRoutine = id;
  }
}

void PowerUpController::ResetPowerUp() {
  for (PowerUp& p : powerUp) p.remainingTimeForPowerUp = 0.0f;
}

bool PowerUpController::IsLifeCycleControllerRunning() const {
  // A countdown that ended with its object's deactivation never cleared the flag: the next
  // activation must start a new one.
  return m_IsPowerUpLifeCycleControllerRunning &&
         (m_StartingLifeCycle || GetEngine().Routines().IsRunning(m_LifeCycleRoutine));
}

bool PowerUpController::CountDown() {
  bool anyActive = false;
  for (PowerUp& p : powerUp) {
    if (p.remainingTimeForPowerUp <= 0.0f) continue;
    anyActive = true;
    if (!p.IsPreWarningEventTriggered && p.remainingTimeForPowerUp <= p.preEndTimeForPowerUp) {
      p.IsPreWarningEventTriggered = true;
      CallOnce(p.OnPreWarningForEndOfPowerUp);
      // Reset from inside the pre-warning: ended silently, no end callback.
      if (p.remainingTimeForPowerUp <= 0.0f) continue;
    }
    p.remainingTimeForPowerUp -= kCountdownCycle;
    if (p.remainingTimeForPowerUp <= 0.0f) CallOnce(p.OnPowerUpEnd);
  }
  return anyActive;
}

engine::FrameRoutine PowerUpController::ControllerForPowerUpLifeCycle() {
  while (CountDown()) co_await engine::WaitSeconds{kCountdownCycle};
  m_IsPowerUpLifeCycleControllerRunning = false;
}

}  // namespace com::orvane::gameplay
