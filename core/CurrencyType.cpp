/*
 * Moves a stored balance toward a target that callers shift first, then reach by a timed walk or
 * at once. Both paths share the target and the walk counter, which retires an outdated routine.
 */
#include "core/CurrencyType.h"

#include <utility>

#include "engine/log/Log.h"

namespace com::orvane::core {

// _nameOfCurrency is declared before _accountBalance, so it is already filled when the key is
// built from it; keep that member order.
CurrencyType::CurrencyType(std::string nameOfCurrency, double defaultCurrencyValue)
    : _nameOfCurrency(std::move(nameOfCurrency)), _accountBalance(kKeyPrefix + _nameOfCurrency, defaultCurrencyValue) {
  if (!ReadTarget()) LogUnreadable();
}

void CurrencyType::LogUnreadable() const {
  engine::Log::Error("Balance of currency '" + _nameOfCurrency + "' cannot be read: " + GetCurrentBalance().Error());
}

bool CurrencyType::EnsureTargetKnown() {
  if (targetKnown_ || ReadTarget()) return true;
  LogUnreadable();
  return false;
}

bool CurrencyType::ReadTarget() {
  Result<double> stored = GetCurrentBalance();
  if (!stored) return false;
  _targetedAccountBalance = stored.Value();
  lastWritten_ = _targetedAccountBalance;
  targetKnown_ = true;
  return true;
}

bool CurrencyType::SetNewTargetForAccountBalance(double amount) {
  if (!EnsureTargetKnown()) return false;
  _balanceState = amount == 0.0 ? State::VALUE_UNCHANGED : (amount > 0.0 ? State::VALUE_INCREASED : State::VALUE_DECREASED);
  _targetedAccountBalance += amount;
  ++targetChanges_;
  return true;
}

void CurrencyType::SetNewBalance(double amount) {
  _accountBalance.SetData(amount);
  lastWritten_ = amount;
  InvokeOnBalanceChangingEvent(amount, _balanceState);
}

double CurrencyType::StoredBalanceForStep() const { return GetCurrentBalance().ValueOr(lastWritten_); }

engine::FrameRoutine CurrencyType::AnimationForChangingAccountBalance(float animationDuration,
                                                                      engine::Curve animationCurve) {
  isAnimationRunning = true;
  // Starting a walk also retires an earlier one, whose saved number no longer matches.
  const uint64_t walk = ++walk_;
  const engine::WaitSeconds wait{kStepSeconds};
  for (;;) {
    // A duration of zero or less skips the steps and goes straight to the final write.
    float remaining = animationDuration;
    while (remaining > 0.0f) {
      float p = 1.0f - remaining / animationDuration;
      if (animationCurve.Length() > 0) p = animationCurve.Evaluate(p);
      const double b = StoredBalanceForStep();
      // The share applies to what is left, so progress compounds: from 0 toward 100, p = 0.5
      // stores 50, then p = 0.6 stores 80.
      SetNewBalance(b + (_targetedAccountBalance - b) * static_cast<double>(p));
      // Listeners ran inside SetNewBalance and may have completed or restarted the walk.
      if (walk != walk_) co_return;
      co_await wait;
      if (walk != walk_) co_return;
      remaining -= kStepSeconds;
    }
    // Taken before the write, because its listeners may move the target.
    const uint64_t changes = targetChanges_;
    SetNewBalance(_targetedAccountBalance);
    if (walk != walk_) co_return;
    if (changes == targetChanges_) break;
  }
  // Cleared before the end event, so that a listener's new change starts a walk of its own.
  isAnimationRunning = false;
  InvokeOnBalanceChangeEndEvent(_targetedAccountBalance, _balanceState);
}

void CurrencyType::CompleteAtOnce() {
  // Bumped before any listener runs, so the old walk is already retired.
  ++walk_;
  isAnimationRunning = false;
  SetNewBalance(_targetedAccountBalance);
  InvokeOnBalanceChangeEndEvent(_targetedAccountBalance, _balanceState);
}

}  // namespace com::orvane::core
