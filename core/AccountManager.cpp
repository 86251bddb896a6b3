/*
 * Keeps one account per currency entry in a settings asset and moves its balance either through an
 * animated walk, run as a routine, or in one step. A change is checked against the balance the
 * account is heading for, sets a new target, and then starts a walk, joins the running one or
 * completes at once. Accounts exist only after creation has run, and a currency's enum value is
 * its position in the list. Disabling, destroying, pausing, quitting or stopping routines
 * completes running walks, so none is left halfway.
 */
#include "core/AccountManager.h"

#include <cmath>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/object/SingleInstance.h"
#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::core {
namespace {

const engine::RegisterComponent<AccountManager> kAccountManagerType{"AccountManager", [](auto& t) {
  t.Field("instanceBehaviour", &AccountManager::instanceBehaviour,
      "How it is reached: by reference only, as Instance (the last one wins) or as a singleton (the first survives)");
  t.Field("accountManagerSettings", &AccountManager::accountManagerSettings,
      "The currencies to keep (an error is logged when missing)");
}};

}  // namespace

// Copies the configuration alone. The accounts are uniquely owned and not shared, so a copy builds
// its own when it is created, with default balances and no listeners from the source.
AccountManager::AccountManager(const AccountManager& other)
    : ComponentOf(other), instanceBehaviour(other.instanceBehaviour), accountManagerSettings(other.accountManagerSettings) {}

void AccountManager::OnCreate() { Initialization(); }

void AccountManager::Initialization() {
  // Set before the settings are checked: with settings missing, later lookups report an invalid
  // index rather than an object that was never active.
  created_ = true;
  switch (instanceBehaviour) {
    case CoreEnums::InstanceBehaviour::Singleton:
      engine::single_instance::FirstWinsAndSurvives(Instance, *this);
      break;
    case CoreEnums::InstanceBehaviour::CashedAsInstance:
      engine::single_instance::LastWins(Instance, *this);
      break;
    case CoreEnums::InstanceBehaviour::UseAsReference:
      break;
  }

  const AccountManagerSettings* settings = accountManagerSettings.Get();
  if (!settings) {
    engine::Log::Error("AccountManager on '" + Object().Name() + "' has no AccountManagerSettings: it keeps no account");
    return;
  }
  // Running this again replaces the accounts instead of appending, which would shift them away
  // from their enum values. Listeners registered on the old accounts go with them.
  currencyTypes.clear();
  currencyTypes.reserve(static_cast<size_t>(settings->GetNumberOfAvailableCurrency()));
  for (const AccountManagerSettings::CurrecnyInfo& info : settings->listOfCurrencyInfos) {
    currencyTypes.push_back(std::make_unique<CurrencyType>(info.enumName, info.currencydefaultAmount));
  }
}

// The silent lookup: null for a negative index or one past the end. With two accounts, 0 and 1 are
// valid and 2 gives null.
const CurrencyType* AccountManager::Account(AccountManagerCurrencyEnum currency) const {
  const int index = static_cast<int>(currency);
  if (index < 0 || index >= static_cast<int>(currencyTypes.size())) return nullptr;
  return currencyTypes[static_cast<size_t>(index)].get();
}

CurrencyType* AccountManager::AccountOrLog(AccountManagerCurrencyEnum currency) const {
  // The cast is sound because the accounts are created as non-const objects; it lets const callers
  // share this lookup.
  if (const CurrencyType* account = Account(currency)) return const_cast<CurrencyType*>(account);
  if (!created_) {
    // An object that was never active has not built its accounts yet; no index is valid then.
    engine::Log::Error("AccountManager on '" + Object().Name() +
                       "' is not created yet (its object was never active): it has no accounts");
    return nullptr;
  }
  engine::Log::Error("Invalid currency index : " + std::to_string(static_cast<int>(currency)));
  return nullptr;
}

const AccountManagerSettings::CurrecnyInfo& AccountManager::InfoFor(AccountManagerCurrencyEnum currency) const {
  // The shared asset may have lost entries (or gone) since the accounts were built: a new entry's
  // presentation then stands in.
  static const AccountManagerSettings::CurrecnyInfo kFallback;
  const AccountManagerSettings* settings = accountManagerSettings.Get();
  const int index = static_cast<int>(currency);
  // If the asset shrank from three entries to one, currency 2 still has its account, but 2 >= 1
  // selects the fallback here.
  if (!settings || index < 0 || index >= settings->GetNumberOfAvailableCurrency()) return kFallback;
  return settings->listOfCurrencyInfos[static_cast<size_t>(index)];
}

// When any of these conditions fails, a change completes at once instead of starting a routine.
bool AccountManager::CanWalk() const {
  return IsActiveAndEnabled() && !paused_ && !quitting_ && !GetEngine().ApplicationPaused();
}

namespace {

// NaN or an infinity, once stored, survives every later change of the balance.
// change: what the amount does to the balance (its negation for a deduction).
bool AcceptableChange(const char* operation, double amount, double change, const CurrencyType& account) {
  if (!std::isfinite(amount)) {
    engine::Log::Error(std::string(operation) + " refused: the amount " + std::to_string(amount) +
                       " is not a finite number");
    return false;
  }
  // Two finite numbers can still overflow: a target of 1.7e308 plus 1e308 is infinite, so the sum
  // is tested as well as the amount.
  if (!std::isfinite(account.TargetedAccountBalance() + change)) {
    engine::Log::Error(std::string(operation) + " refused: the balance would leave the range of numbers");
    return false;
  }
  return true;
}

}  // namespace

void AccountManager::AddBalance(double amount, AccountManagerCurrencyEnum currency) {
  CurrencyType* account = AccountOrLog(currency);
  // The target must be known before the next check, which adds the change to it.
  if (!account || !account->EnsureTargetKnown()) return;
  if (!AcceptableChange("AddBalance", amount, amount, *account)) return;
  if (!account->SetNewTargetForAccountBalance(amount)) return;
  if (!CanWalk()) {
    account->CompleteAtOnce();
    return;
  }
  // A running walk heads for the new target on its own schedule.
  if (account->IsAnimationRunning()) return;
  const AccountManagerSettings::CurrecnyInfo& info = InfoFor(currency);
  StartRoutine(account->AnimationForChangingAccountBalance(info.currencyAnimationDuration, info.animationCurve));
}

// Returns false with the account untouched by the deduction when the funds are short. With 100
// stored and a walk heading for 40, deducting 50 is refused, since 40 - 50 is below zero.
bool AccountManager::DeductBalance(double amount, AccountManagerCurrencyEnum currency) {
  CurrencyType* account = AccountOrLog(currency);
  if (!account || !account->EnsureTargetKnown()) return false;
  if (!AcceptableChange("DeductBalance", amount, -amount, *account)) return false;
  // The target, not the stored balance, which lags behind a running walk: a deduction right after a
  // pending one must not take the account below zero.
  if (!(account->TargetedAccountBalance() - amount >= 0.0)) {
    engine::Log::Error("Insufficient Balance!!");
    return false;
  }
  // A deduction is a negative addition, so it follows the same path to a walk or an immediate
  // completion.
  AddBalance(-amount, currency);
  return true;
}

// Tells a new listener the stored balance straight away. It invokes the whole list, so listeners
// added earlier are called again too. If the balance can't be read, the error is logged and the
// listener stays registered.
void AccountManager::FireRegistration(CurrencyType& account, engine::CallbackList<double, State>& event) {
  Result<double> stored = account.GetCurrentBalance();
  if (!stored) {
    engine::Log::Error(stored.Error());
    return;
  }
  event.Invoke(stored.Value(), State::VALUE_UNCHANGED);
}

void AccountManager::OnBalanceChangingEvent(BalanceListener listener, AccountManagerCurrencyEnum currency) {
  CurrencyType* account = AccountOrLog(currency);
  if (!account) return;
  account->OnBalanceChangingEvent.Add(std::move(listener));
  FireRegistration(*account, account->OnBalanceChangingEvent);
}

void AccountManager::OnBalanceChangingEndEvent(BalanceListener listener, AccountManagerCurrencyEnum currency) {
  CurrencyType* account = AccountOrLog(currency);
  if (!account) return;
  account->OnBalanceChangingEndEvent.Add(std::move(listener));
  FireRegistration(*account, account->OnBalanceChangingEndEvent);
}

// Each registration fires its own list, the changing one first.
void AccountManager::OnBalanceChangeEvent(BalanceListener changingListener, BalanceListener endListener,
                                          AccountManagerCurrencyEnum currency) {
  OnBalanceChangingEvent(std::move(changingListener), currency);
  OnBalanceChangingEndEvent(std::move(endListener), currency);
}

std::string AccountManager::GetNameOfCurrency(AccountManagerCurrencyEnum currency) const {
  if (!AccountOrLog(currency)) return {};
  return InfoFor(currency).currencyName;
}

// Gives the stored balance, which during a walk can differ from the target that deductions are
// checked against.
Result<double> AccountManager::GetCurrentBalance(AccountManagerCurrencyEnum currency) const {
  const CurrencyType* account = AccountOrLog(currency);
  if (!account) return Result<double>::Failure("Invalid currency index : " + std::to_string(static_cast<int>(currency)));
  return account->GetCurrentBalance();
}

void AccountManager::CompleteRunningWalks() {
  for (const std::unique_ptr<CurrencyType>& account : currencyTypes) {
    if (account->IsAnimationRunning()) account->CompleteAtOnce();
  }
}

// Walks are completed before their routines stop; in the other order a balance could stay between
// its old value and its target.
void AccountManager::StopAllRoutines() {
  CompleteRunningWalks();
  Component::StopAllRoutines();
}

// Taken from the application: a manager inactive at the resume never heard it, and one enabled
// during a pause must not walk until it ends.
void AccountManager::OnEnable() { paused_ = GetEngine().ApplicationPaused(); }

void AccountManager::OnDisable() { CompleteRunningWalks(); }

void AccountManager::OnDestroy() { CompleteRunningWalks(); }

void AccountManager::OnApplicationPause(bool paused) {
  // Stored before the walks complete, so a change made during that completion can't start a new
  // walk.
  paused_ = paused;
  if (paused) CompleteRunningWalks();
}

void AccountManager::OnApplicationQuit() {
  // Nothing here clears this flag, so from now on every accepted change completes at once.
  quitting_ = true;
  CompleteRunningWalks();
}

}  // namespace com::orvane::core
