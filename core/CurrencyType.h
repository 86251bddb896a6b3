#pragma once
// One currency account: a stored balance that walks toward its target in timed steps, telling its
// listeners of every step and of the end. Owned by the AccountManager, which starts the walks as its
// own routines.

#include <cstdint>
#include <string>

#include "core/CoreEnums.h"
#include "core/Result.h"
#include "core/SavedData.h"
#include "engine/callback/Callback.h"
#include "engine/callback/CallbackList.h"
#include "engine/curve/Curve.h"
#include "engine/routine/FrameRoutine.h"

namespace com::orvane::core {

class CurrencyType {
 public:
  using State = CoreEnums::ValueChangedState;
  using BalanceListener = engine::Callback<double, State>;

  static constexpr const char* kKeyPrefix = "AM_Currency_";
  // Game seconds between two steps of a balance animation.
  static constexpr float kStepSeconds = 0.0167f;

  // Every step of a balance animation, and registration.
  engine::CallbackList<double, State> OnBalanceChangingEvent;
  // The end of a balance animation, and registration.
  engine::CallbackList<double, State> OnBalanceChangingEndEvent;

  // The balance is kept under "AM_Currency_" + nameOfCurrency; the default is written on the first
  // run only. A stored balance that does not parse is logged; the account then refuses changes until
  // the store holds a readable balance again.
  CurrencyType(std::string nameOfCurrency, double defaultCurrencyValue);
  CurrencyType(const CurrencyType&) = delete;
  CurrencyType& operator=(const CurrencyType&) = delete;

  const std::string& NameOfCurrency() const { return _nameOfCurrency; }
  // Read from the store at each call; a stored text that does not parse is a failure.
  Result<double> GetCurrentBalance() const { return _accountBalance.GetData(); }
  // Where the balance is heading: the stored balance once no animation runs.
  double TargetedAccountBalance() const { return _targetedAccountBalance; }
  State BalanceState() const { return _balanceState; }
  bool IsAnimationRunning() const { return isAnimationRunning; }

  // Records the direction of the change and moves the target by amount. Returns false (logged, and
  // nothing changed) when the target is unknown because the stored balance does not read.
  bool SetNewTargetForAccountBalance(double amount);
  // Whether the target is known; when it is not, the store is read again (a failure is logged).
  bool EnsureTargetKnown();

  // Walks the stored balance to the target: each step moves it by the curve's share of what is left
  // and fires the step event; then the target is stored exactly, the step event fires once more and
  // the end event follows. A target moved while the walk runs is reached on the same schedule; one
  // moved by a listener of the last step starts another walk, so nothing is left unstored.
  engine::FrameRoutine AnimationForChangingAccountBalance(float animationDuration, engine::Curve animationCurve);

  // Stores the target now and fires the step and end events; a running walk ends at its next step
  // without touching the account. For walks cut short, and for changes when no walk can run.
  void CompleteAtOnce();

  void InvokeOnBalanceChangingEvent(double amount, State balanceState) { OnBalanceChangingEvent.Invoke(amount, balanceState); }
  void InvokeOnBalanceChangeEndEvent(double amount, State balanceState) {
    OnBalanceChangingEndEvent.Invoke(amount, balanceState);
  }

 private:
  // Stores amount and fires the step event with it and the current direction.
  void SetNewBalance(double amount);
  // The stored balance, or the last one this account wrote when the store's text does not parse.
  double StoredBalanceForStep() const;
  bool ReadTarget();
  void LogUnreadable() const;

  std::string _nameOfCurrency;
  State _balanceState = State::VALUE_UNCHANGED;
  SavedData<double> _accountBalance;
  bool isAnimationRunning = false;
  double _targetedAccountBalance = 0.0;
  bool targetKnown_ = false;
  double lastWritten_ = 0.0;
  // Bumped when a walk is ended from outside, so the routine of that walk leaves the account alone.
  uint64_t walk_ = 0;
  // Bumped by every target change, to tell whether a listener moved the target.
  uint64_t targetChanges_ = 0;
};

}  // namespace com::orvane::core
