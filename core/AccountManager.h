#pragma once
// The player's balances in the currencies of an AccountManagerSettings asset. A change does not jump:
// the stored balance walks to its target in game-time steps of 0.0167 s while listeners hear every
// step and the end, so counters roll. Balances are kept under "AM_Currency_" + the entry's enumName.
//
// A walk never outlives the manager's ability to run it: when the manager is disabled, deactivated or
// destroyed, or the application pauses or quits, every running walk stores its target at once and
// fires its end event; changes made while it cannot walk are stored at once the same way.

#include <memory>
#include <string>
#include <vector>

#include "core/AccountManagerCurrencyEnum.h"
#include "core/AccountManagerSettings.h"
#include "core/CoreEnums.h"
#include "core/CurrencyType.h"
#include "core/Result.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"

namespace com::orvane::core {

class AccountManager : public engine::ComponentOf<AccountManager> {
 public:
  using CurrencyType = com::orvane::core::CurrencyType;
  using BalanceListener = CurrencyType::BalanceListener;
  using State = CoreEnums::ValueChangedState;

  static inline engine::Ref<AccountManager> Instance;

  // Editor fields.
  CoreEnums::InstanceBehaviour instanceBehaviour = CoreEnums::InstanceBehaviour::UseAsReference;
  engine::Ref<AccountManagerSettings> accountManagerSettings;

  AccountManager() = default;
  // A clone takes the editor fields; its accounts are built when it is created.
  AccountManager(const AccountManager& other);

  // Moves the account's target by amount (0 included) and starts its walk if none runs. An amount
  // that is not a finite number, or that would take the balance out of the number range, is
  // refused with an error line: the account would keep it for good.
  void AddBalance(double amount, AccountManagerCurrencyEnum currency = AccountManagerCurrencyEnum::DEFAULT);
  // Deducts when the balance the account is heading to covers amount (reaching 0 is allowed);
  // otherwise logs the error "Insufficient Balance!!" and changes nothing. Refuses what AddBalance
  // refuses.
  bool DeductBalance(double amount, AccountManagerCurrencyEnum currency = AccountManagerCurrencyEnum::DEFAULT);

  // Subscribe, then fire the whole event with (stored balance, VALUE_UNCHANGED): listeners already
  // subscribed hear it again. There is no unsubscribing; a listener bound to a destroyed target is
  // dropped.
  void OnBalanceChangingEvent(BalanceListener listener, AccountManagerCurrencyEnum currency = AccountManagerCurrencyEnum::DEFAULT);
  void OnBalanceChangingEndEvent(BalanceListener listener,
                                 AccountManagerCurrencyEnum currency = AccountManagerCurrencyEnum::DEFAULT);
  void OnBalanceChangeEvent(BalanceListener changingListener, BalanceListener endListener,
                            AccountManagerCurrencyEnum currency = AccountManagerCurrencyEnum::DEFAULT);

  // The entry's display name; empty for an invalid currency.
  std::string GetNameOfCurrency(AccountManagerCurrencyEnum currency = AccountManagerCurrencyEnum::DEFAULT) const;
  // The stored balance, read at each call. Fails when the stored text does not parse, and (logged)
  // for an invalid currency.
  Result<double> GetCurrentBalance(AccountManagerCurrencyEnum currency = AccountManagerCurrencyEnum::DEFAULT) const;

  // Read-only view for tools and tests; null for an invalid currency (not logged).
  const CurrencyType* Account(AccountManagerCurrencyEnum currency) const;

  // Running walks store their targets at once before the routines stop, as when the manager is
  // disabled: a walk stopped halfway would otherwise keep its flag and hold back later changes.
  void StopAllRoutines();

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

 private:
  // The account, or null after logging "Invalid currency index : <n>" (or, before the manager was
  // ever created, that it is not created yet).
  CurrencyType* AccountOrLog(AccountManagerCurrencyEnum currency) const;
  const AccountManagerSettings::CurrecnyInfo& InfoFor(AccountManagerCurrencyEnum currency) const;
  bool CanWalk() const;
  void CompleteRunningWalks();
  void Initialization();
  static void FireRegistration(CurrencyType& account, engine::CallbackList<double, State>& event);

  std::vector<std::unique_ptr<CurrencyType>> currencyTypes;
  bool created_ = false;
  bool paused_ = false;
  bool quitting_ = false;
};

}  // namespace com::orvane::core
