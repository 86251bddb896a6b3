/*
 * Drives an AccountManager through engine frames and checks the balance it stores, the listener
 * calls it makes and the errors it logs. A test usually attaches a manager, records its calls in
 * an Events, forgets those that registration makes, then changes the balance and runs frames.
 * During a walk the stored balance lags behind the one the account is heading to, so the frame at
 * which a value is read matters. The expected counts rest on the default duration of 0.1 s and
 * frames of 0.0167 s. Loops over cases store the starting balance again and destroy the manager
 * before the next case.
 */
#include "core/AccountManager.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/fixtures/coreacct/FieldFile.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace com::orvane::core {
namespace {

using State = CoreEnums::ValueChangedState;
using Behaviour = CoreEnums::InstanceBehaviour;
using Currency = AccountManagerCurrencyEnum;
// The balance is stored as text, under one key per currency; the gems further down have
// AM_Currency_GEMS.
constexpr const char* kDefaultKey = "AM_Currency_DEFAULT";
// With the default 0.1 s: the first step at once, five more one frame apart, the final exact step
// in the sixth frame.
constexpr int kDefaultWalkFrames = 6;
// The remaining time at the steps is 0.1, 0.0833, 0.0666, 0.0499, 0.0332 and 0.0165; the sixth
// frame takes it below zero, which gives the final step. A change of the duration or the frame
// time changes both constants.
constexpr size_t kDefaultWalkSteps = 7;

// Records what listeners hear, in order, with steps and ends kept apart. The listeners hold a
// pointer to this object, so it must stay in place and outlive the manager that calls them.
struct Events {
  std::vector<std::pair<double, State>> steps;
  std::vector<std::pair<double, State>> ends;
  AccountManager::BalanceListener Step() {
    return AccountManager::BalanceListener::FromCallable([this](double b, State s) { steps.emplace_back(b, s); });
  }
  AccountManager::BalanceListener End() {
    return AccountManager::BalanceListener::FromCallable([this](double b, State s) { ends.emplace_back(b, s); });
  }
  void Clear() {
    steps.clear();
    ends.clear();
  }
};

class AccountManagerTest : public ::testing::Test {
 protected:
  // Instance is static and would still hold what an earlier test left, so it is reset. The one
  // currency sits at index 0, which is DEFAULT; other indexes are invalid unless a test brings its
  // own settings.
  AccountManagerTest() {
    engine::Application::Install(engine_);
    AccountManager::Instance.Reset();
    settings_.listOfCurrencyInfos.push_back({});
    settings_.listOfCurrencyInfos[0].currencydefaultAmount = 100.0;
  }

  // The behaviour and the settings must be set before Attach: on an active object the manager is
  // created there and then, and tests read the stored default without running a frame. Managers
  // made here share settings_, so a test changes it before making the manager it is meant for.
  AccountManager& MakeManager(Behaviour behaviour = Behaviour::UseAsReference, const char* name = "Bank") {
    engine::SceneObject& o = engine_.CreateObject(name);
    auto m = std::make_unique<AccountManager>();
    m->instanceBehaviour = behaviour;
    m->accountManagerSettings = &settings_;
    return static_cast<AccountManager&>(o.Attach(std::move(m)));
  }

  // A manager whose listeners were registered and whose registration calls were cleared.
  AccountManager& Listened(Events& events) {
    AccountManager& m = MakeManager();
    m.OnBalanceChangeEvent(events.Step(), events.End());
    // Registering fires the event at once with the current balance, which would shift the counts
    // that follow.
    events.Clear();
    return m;
  }

  std::string Stored() { return engine::CurrentSettings().GetString(kDefaultKey); }
  // Meant for a balance that can be read; tests of unreadable ones use Ok() instead.
  static double Balance(const AccountManager& m) { return m.GetCurrentBalance().Value(); }

  // Declared before the engine: listeners may still hear a walk completed when the engine goes.
  Events events_;
  engine::Engine engine_;
  AccountManagerSettings settings_;
  engine::LogCapture log_;
};

TEST_F(AccountManagerTest, TheDefaultIsStoredOnTheFirstRunOnly) {
  AccountManager& first = MakeManager();
  EXPECT_EQ(Stored(), "100");
  EXPECT_EQ(Balance(first), 100.0);
  EXPECT_EQ(first.GetNameOfCurrency(), "Cash");

  // The default is changed to 0 before the second manager is made, so a default written again
  // would show up as 0 instead of 64.25.
  settings_.listOfCurrencyInfos[0].currencydefaultAmount = 0.0;
  engine::CurrentSettings().SetString(kDefaultKey, "64.25");
  EXPECT_EQ(Balance(MakeManager()), 64.25);
  EXPECT_EQ(Stored(), "64.25");
}

TEST_F(AccountManagerTest, AWalkTakesItsStepsAndEndsExactlyOnTheTarget) {
  Events& events = events_;
  AccountManager& m = Listened(events);
  m.AddBalance(50.0);
  ASSERT_EQ(events.steps.size(), 1u) << "the first step runs at once";
  EXPECT_EQ(events.steps[0].first, 100.0) << "with the default curve the first step moves nothing";

  // One frame short of the walk: the end must not be heard yet, and the next single frame brings
  // it.
  engine_.RunFrames(kDefaultWalkFrames - 1);
  EXPECT_TRUE(events.ends.empty());
  EXPECT_TRUE(m.Account(Currency::DEFAULT)->IsAnimationRunning());
  engine_.RunFrame();

  ASSERT_EQ(events.steps.size(), kDefaultWalkSteps);
  for (size_t i = 1; i < events.steps.size(); ++i) {
    EXPECT_GT(events.steps[i].first, events.steps[i - 1].first) << i;
    EXPECT_EQ(events.steps[i].second, State::VALUE_INCREASED);
  }
  // The step before the last is still short of 150, so the exact target comes from the final step
  // and not from the curve.
  EXPECT_LT(events.steps[kDefaultWalkSteps - 2].first, 150.0) << "only the final step reaches the target";
  EXPECT_EQ(events.steps.back().first, 150.0);
  ASSERT_EQ(events.ends.size(), 1u);
  EXPECT_EQ(events.ends[0], std::make_pair(150.0, State::VALUE_INCREASED));
  EXPECT_EQ(Stored(), "150");
  EXPECT_FALSE(m.Account(Currency::DEFAULT)->IsAnimationRunning());

  engine_.RunFrames(5);
  EXPECT_EQ(events.steps.size(), kDefaultWalkSteps) << "nothing after the end";
}

TEST_F(AccountManagerTest, StepsFollowTheRemainingDistanceFromTheStoredBalance) {
  // A linear curve makes each step's share exact: p = 1 - remaining / duration.
  settings_.listOfCurrencyInfos[0].animationCurve = engine::Curve::Linear(0, 0, 1, 1);
  Events& events = events_;
  AccountManager& m = Listened(events);
  m.AddBalance(100.0);
  engine_.RunFrame();
  // Written in the same float arithmetic as the walk, since the comparison allows almost no
  // rounding difference. One frame gives a share of 0.167, so the balance moves from 100 to 116.7.
  const float p = 1.0f - (0.1f - 0.0167f) / 0.1f;
  EXPECT_DOUBLE_EQ(events.steps[1].first, 100.0 + 100.0 * static_cast<double>(p));
  engine_.RunFrame();
  const double b = events.steps[1].first;
  // The share is now 0.334 of the 83.3 still missing, which gives about 144.5; measured from the
  // start it would be 133.4.
  const float q = 1.0f - (0.1f - 0.0167f - 0.0167f) / 0.1f;
  EXPECT_NEAR(events.steps[2].first, b + (200.0 - b) * static_cast<double>(q), 1e-9)
      << "compounds from the stored balance, not from the start";
}

// The second change shifts the target and adds neither frames nor steps. In the second case the
// account heads to 150, then after two frames to 120, and arrives in the sixth frame. The state
// follows the latest change, so it reads decreased although 120 is more than the 100 it began
// with.
TEST_F(AccountManagerTest, ChangesDuringAWalkMoveItsTargetWithoutExtendingIt) {
  const struct {
    const char* name;
    double second;
    int afterFrames;
    double end;
    State lastState;
  } cases[] = {
      {"two additions at once", 25.0, 0, 175.0, State::VALUE_INCREASED},
      {"a charge mid-walk", -30.0, 2, 120.0, State::VALUE_DECREASED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::CurrentSettings().SetString(kDefaultKey, "100");
    // Local to the case, so the manager has to be gone before it leaves scope.
    Events events;
    AccountManager& m = Listened(events);
    m.AddBalance(50.0);
    engine_.RunFrames(c.afterFrames);
    m.AddBalance(c.second);
    engine_.RunFrames(kDefaultWalkFrames - c.afterFrames);
    EXPECT_EQ(events.steps.size(), kDefaultWalkSteps);
    ASSERT_EQ(events.ends.size(), 1u);
    EXPECT_EQ(events.ends[0], std::make_pair(c.end, c.lastState));
    EXPECT_EQ(Balance(m), c.end);
    // Destroy only marks the object; the frame after it removes it, together with its hold on the
    // local listeners.
    engine_.Destroy(m.Object());
    engine_.RunFrame();
  }
}

TEST_F(AccountManagerTest, AZeroAmountRunsAFullWalkThatChangesNothing) {
  Events& events = events_;
  AccountManager& m = Listened(events);
  m.AddBalance(0.0);
  engine_.RunFrames(kDefaultWalkFrames);
  ASSERT_EQ(events.steps.size(), kDefaultWalkSteps);
  for (const auto& [balance, state] : events.steps) {
    EXPECT_EQ(balance, 100.0);
    EXPECT_EQ(state, State::VALUE_UNCHANGED);
  }
  EXPECT_EQ(events.ends, (std::vector<std::pair<double, State>>{{100.0, State::VALUE_UNCHANGED}}));
}

// The curve gives each ordinary step a share of 0, so the balance stays at 100 for six steps and
// the seventh sets 60 directly.
TEST_F(AccountManagerTest, ACurveAtZeroHoldsTheBalanceUntilTheFinalStep) {
  settings_.listOfCurrencyInfos[0].animationCurve = engine::Curve::Constant(0, 1, 0);
  Events& events = events_;
  AccountManager& m = Listened(events);
  m.AddBalance(-40.0);
  engine_.RunFrames(kDefaultWalkFrames);
  ASSERT_EQ(events.steps.size(), kDefaultWalkSteps);
  for (size_t i = 0; i + 1 < events.steps.size(); ++i) EXPECT_EQ(events.steps[i].first, 100.0) << i;
  EXPECT_EQ(events.steps.back(), std::make_pair(60.0, State::VALUE_DECREASED));
}

TEST_F(AccountManagerTest, TheWalkRunsInGameTime) {
  Events& events = events_;
  AccountManager& m = Listened(events);
  m.AddBalance(10.0);
  // At time scale 0 the frames take no time off the walk, so it stays at its first step and needs
  // its usual six frames afterwards.
  engine_.GetTime().SetTimeScale(0.0f);
  engine_.RunFrames(20);
  EXPECT_EQ(events.steps.size(), 1u);
  engine_.GetTime().SetTimeScale(1.0f);
  engine_.RunFrames(kDefaultWalkFrames);
  EXPECT_EQ(Balance(m), 110.0);
}

// A charge is tested against the stored balance plus what is still pending. With -80 pending the
// account heads to 20, so 30 is refused and 20 is accepted; with 50 pending it heads to 150, so
// 120 passes and leaves 30.
TEST_F(AccountManagerTest, DeductingTestsTheBalanceTheAccountIsHeadingTo) {
  const struct {
    const char* name;
    double pending;
    double deduct;
    bool ok;
    double end;
  } cases[] = {
      {"exactly the balance", 0.0, 100.0, true, 0.0},
      {"a cent more", 0.0, 100.01, false, 100.0},
      // The stored balance still reads 100 right after the charge of 80 began.
      {"after a pending charge", -80.0, 30.0, false, 20.0},
      {"the rest after a pending charge", -80.0, 20.0, true, 0.0},
      {"covered by a pending grant", 50.0, 120.0, true, 30.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::CurrentSettings().SetString(kDefaultKey, "100");
    log_.Clear();
    AccountManager& m = MakeManager();
    // Skipped for 0, because adding zero would itself start a walk. No frame runs between this and
    // the deduction, so the pending change is still unstored.
    if (c.pending != 0.0) m.AddBalance(c.pending);
    EXPECT_EQ(m.DeductBalance(c.deduct), c.ok);
    EXPECT_EQ(log_.Count("Insufficient Balance!!"), c.ok ? 0 : 1);
    engine_.RunFrames(kDefaultWalkFrames);
    EXPECT_DOUBLE_EQ(Balance(m), c.end);
    EXPECT_GE(Balance(m), 0.0);
    engine_.Destroy(m.Object());
    engine_.RunFrame();
  }
}

TEST_F(AccountManagerTest, RegisteringAListenerFiresTheWholeEvent) {
  AccountManager& m = MakeManager();
  Events first;
  Events second;
  m.OnBalanceChangingEvent(first.Step());
  EXPECT_EQ(first.steps, (std::vector<std::pair<double, State>>{{100.0, State::VALUE_UNCHANGED}}));
  m.OnBalanceChangingEvent(second.Step());
  EXPECT_EQ(first.steps.size(), 2u) << "the first listener hears the registration of the second";
  EXPECT_EQ(first.steps[1], std::make_pair(100.0, State::VALUE_UNCHANGED));
  EXPECT_EQ(second.steps.size(), 1u);
  // Registering for steps fires the step event alone; the end event has its own registration.
  EXPECT_TRUE(first.ends.empty());

  m.OnBalanceChangingEndEvent(first.End());
  // Registers a pair, and each event fires once for its whole list: the first recorder gets its
  // third step and its second end.
  m.OnBalanceChangeEvent(second.Step(), second.End());
  EXPECT_EQ(first.steps.size(), 3u);
  EXPECT_EQ(first.ends.size(), 2u);
  EXPECT_EQ(second.ends, (std::vector<std::pair<double, State>>{{100.0, State::VALUE_UNCHANGED}}));
}

TEST_F(AccountManagerTest, AWalkCutShortStoresItsTargetAtOnceAndLaterChangesAreStored) {
  struct Cut {
    const char* name;
    // A plain function pointer is enough, since the lambdas below capture nothing.
    void (*cut)(engine::Engine&, AccountManager&);
    // False when the cut destroys the manager; the reference to it must not be used after that.
    bool managerRemains;
  };
  const Cut cuts[] = {
      {"component disabled", [](engine::Engine&, AccountManager& m) { m.SetEnabled(false); }, true},
      {"object deactivated", [](engine::Engine&, AccountManager& m) { m.Object().SetActive(false); }, true},
      {"application paused", [](engine::Engine& e, AccountManager&) { e.NotifyPause(true); }, true},
      {"application quitting", [](engine::Engine& e, AccountManager&) { e.NotifyQuit(); }, true},
      {"object destroyed",
       [](engine::Engine& e, AccountManager& m) {
         e.Destroy(m.Object());
         e.RunFrame();
       },
       false},
  };
  for (const Cut& c : cuts) {
    SCOPED_TRACE(c.name);
    engine::CurrentSettings().SetString(kDefaultKey, "100");
    Events events;
    AccountManager& m = Listened(events);
    engine_.RunFrame();  // past its first frame, so it hears application events
    m.AddBalance(50.0);
    engine_.RunFrames(2);
    c.cut(engine_, m);
    // Read straight after the cut with no frame in between: the target is stored by the cut itself
    // and not by a later step.
    EXPECT_EQ(Stored(), "150");
    EXPECT_EQ(events.ends, (std::vector<std::pair<double, State>>{{150.0, State::VALUE_INCREASED}}));
    const size_t steps = events.steps.size();
    engine_.RunFrames(kDefaultWalkFrames);
    EXPECT_EQ(events.steps.size(), steps) << "the cut walk takes no more steps";
    EXPECT_EQ(events.ends.size(), 1u);
    // Leaves before the manager is touched again, as it no longer exists in this case.
    if (!c.managerRemains) continue;

    m.AddBalance(10.0);
    EXPECT_EQ(Stored(), "160") << "a change it cannot walk is stored at once";
    EXPECT_EQ(events.ends.back(), std::make_pair(160.0, State::VALUE_INCREASED));
    engine_.Destroy(m.Object());
    engine_.RunFrame();
  }
}

TEST_F(AccountManagerTest, AfterAPauseEndsChangesWalkAgain) {
  Events& events = events_;
  AccountManager& m = Listened(events);
  engine_.RunFrame();
  engine_.NotifyPause(true);
  // The pause has ended before the change is made, so the walk must take its full number of steps
  // and not be stored at once.
  engine_.NotifyPause(false);
  m.AddBalance(5.0);
  EXPECT_TRUE(m.Account(Currency::DEFAULT)->IsAnimationRunning());
  engine_.RunFrames(kDefaultWalkFrames);
  EXPECT_EQ(events.steps.size(), kDefaultWalkSteps);
  EXPECT_EQ(Balance(m), 105.0);
}

// The walk to 150 is at its last step when the bonus of 7 arrives, so the target becomes 157 and
// the end is held back. The end at 157 then triggers the fee of 2, which needs a walk of its own
// and leaves 155.
TEST_F(AccountManagerTest, ChangesMadeByListenersAtTheEndAreWalkedTooNotLost) {
  AccountManager& m = MakeManager();
  int bonuses = 0;
  // A listener of the last step grants a bonus while the walk still runs; one of the end charges a fee.
  m.OnBalanceChangingEvent(AccountManager::BalanceListener::FromCallable([&](double balance, State) {
    // The counter is touched only when the balance is 150, so the call made at registration, with
    // 100, does not use up the bonus.
    if (balance == 150.0 && bonuses++ == 0) m.AddBalance(7.0);
  }));
  bool charged = false;
  m.OnBalanceChangingEndEvent(AccountManager::BalanceListener::FromCallable([&](double balance, State) {
    if (balance == 157.0 && !charged) charged = m.DeductBalance(2.0);
  }));
  m.AddBalance(50.0);
  // Leaves room for four whole walks, more than the chain of changes needs.
  engine_.RunFrames(4 * kDefaultWalkFrames);
  EXPECT_TRUE(charged);
  EXPECT_EQ(Balance(m), 155.0);
  EXPECT_FALSE(m.Account(Currency::DEFAULT)->IsAnimationRunning());
}

// The settings hold index 0 alone, so 3 and -1 are both out of range, one on each side.
TEST_F(AccountManagerTest, AnInvalidCurrencyIsLoggedAndDropped) {
  AccountManager& m = MakeManager();
  const Currency bad = static_cast<Currency>(3);
  const Currency negative = static_cast<Currency>(-1);
  Events& events = events_;
  m.AddBalance(5.0, bad);
  EXPECT_FALSE(m.DeductBalance(5.0, negative));
  EXPECT_EQ(m.GetNameOfCurrency(bad), "");
  EXPECT_FALSE(m.GetCurrentBalance(bad).Ok());
  m.OnBalanceChangeEvent(events.Step(), events.End(), bad);
  // Five messages from four calls: AddBalance, GetNameOfCurrency and GetCurrentBalance log one
  // each, and OnBalanceChangeEvent logs two, for its step and its end listener.
  EXPECT_EQ(log_.Count("Invalid currency index : 3"), 5);
  EXPECT_EQ(log_.Count("Invalid currency index : -1"), 1);
  EXPECT_TRUE(events.steps.empty() && events.ends.empty());
  EXPECT_EQ(Stored(), "100");
  EXPECT_FALSE(m.Account(Currency::DEFAULT)->IsAnimationRunning());
}

TEST_F(AccountManagerTest, AnUnreadableStoredBalanceRefusesChangesAndIsLeftAsItIs) {
  engine::CurrentSettings().SetString(kDefaultKey, "12,5");
  AccountManager& m = MakeManager();
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "Balance of currency 'DEFAULT' cannot be read"));
  EXPECT_FALSE(m.GetCurrentBalance().Ok());
  m.AddBalance(10.0);
  // Even a charge of 0, which any readable balance would cover, is refused while the text cannot
  // be read.
  EXPECT_FALSE(m.DeductBalance(0.0));
  EXPECT_FALSE(m.Account(Currency::DEFAULT)->IsAnimationRunning());
  EXPECT_EQ(Stored(), "12,5");

  // The same manager works again once the text is a number, so the balance is read from the store
  // and not remembered from creation.
  engine::CurrentSettings().SetString(kDefaultKey, "12.5");
  m.AddBalance(10.0);
  engine_.RunFrames(kDefaultWalkFrames);
  EXPECT_EQ(Balance(m), 22.5);
}

// UseAsReference leaves Instance alone. With Singleton the first manager keeps the place and a
// later one is destroyed. With CashedAsInstance the latest manager takes the place, even from a
// singleton that is still alive.
TEST_F(AccountManagerTest, InstanceFollowsTheChosenBehaviour) {
  AccountManager& reference = MakeManager(Behaviour::UseAsReference, "Reference");
  EXPECT_EQ(AccountManager::Instance.Get(), nullptr);
  (void)reference;

  AccountManager& first = MakeManager(Behaviour::Singleton, "First");
  EXPECT_EQ(AccountManager::Instance.Get(), &first);
  EXPECT_TRUE(first.Object().SurvivesSceneLoads());
  AccountManager& second = MakeManager(Behaviour::Singleton, "Second");
  // Checked before the frame runs, since the reference is invalid once the object has been
  // removed.
  EXPECT_TRUE(second.Object().IsDestroyPending());
  engine_.RunFrame();
  EXPECT_EQ(engine_.FindObject("Second"), nullptr);
  EXPECT_EQ(AccountManager::Instance.Get(), &first);

  AccountManager& cached = MakeManager(Behaviour::CashedAsInstance, "Cached");
  EXPECT_EQ(AccountManager::Instance.Get(), &cached);
  AccountManager& later = MakeManager(Behaviour::CashedAsInstance, "Later");
  EXPECT_EQ(AccountManager::Instance.Get(), &later);
}

TEST_F(AccountManagerTest, ConfiguredFromSceneAndAssetFiles) {
  const nlohmann::json file = coreacct_test::FieldFile::Load("Currencies.json");
  AccountManagerSettings loaded;
  loaded.SetAssetName("economy/Currencies");
  coreacct_test::FieldFile reader;
  // Makes the settings known to the reader before the manager is read, because the manager's data
  // refers to them.
  reader.AddAsset(loaded);
  reader.Read(loaded, file["settings"]);

  ASSERT_EQ(loaded.GetNumberOfAvailableCurrency(), 2);
  const AccountManagerSettings::CurrecnyInfo& gems = loaded.listOfCurrencyInfos[1];
  EXPECT_EQ(gems.currencyIcon, "icons/Gem");
  EXPECT_EQ(gems.currencyAnimationDuration, AccountManagerSettings::kMaxAnimationDuration) << "held to the editor's range";
  const AccountManagerSettings::CurrecnyInfo& coins = loaded.listOfCurrencyInfos[0];
  EXPECT_EQ(coins.currencyAnimationDuration, 0.1f) << "a field the file leaves out keeps its default";
  // The default curve eases in and out as 3t^2 - 2t^3; at 0.25 that is 0.1875 - 0.03125 = 0.15625.
  EXPECT_FLOAT_EQ(coins.animationCurve.Evaluate(0.25f), 3 * 0.0625f - 2 * 0.015625f);

  engine::SceneObject& o = engine_.CreateObject("FromFile");
  auto component = std::make_unique<AccountManager>();
  reader.Read(*component, file["manager"]);
  AccountManager& m = static_cast<AccountManager&>(o.Attach(std::move(component)));
  EXPECT_EQ(AccountManager::Instance.Get(), &m);
  EXPECT_EQ(m.GetNameOfCurrency(static_cast<Currency>(1)), "Gems");
  EXPECT_EQ(engine::CurrentSettings().GetString("AM_Currency_GEMS"), "2.5");
  EXPECT_EQ(Balance(m), 100.0);

  // The gems' curve holds at 0: 2 s of steps, then the exact target.
  Events& events = events_;
  m.OnBalanceChangingEvent(events.Step(), static_cast<Currency>(1));
  events.Clear();
  m.AddBalance(1.0, static_cast<Currency>(1));
  // The walk lasts 2 s: one step at once and one in each of these 119 frames make 120, none of
  // which moves the balance because of the curve. The next frame adds the final step.
  engine_.RunFrames(119);
  EXPECT_EQ(m.GetCurrentBalance(static_cast<Currency>(1)).Value(), 2.5);
  engine_.RunFrame();
  EXPECT_EQ(events.steps.size(), 121u) << "ceil(2 / 0.0167) steps and the final one";
  EXPECT_EQ(m.GetCurrentBalance(static_cast<Currency>(1)).Value(), 3.5);
}

TEST_F(AccountManagerTest, AmountsThatAreNotFiniteOrWouldOverflowAreRefusedAndTheBalanceLives) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  AccountManager& m = MakeManager();
  for (const double amount : {nan, inf, -inf}) {
    log_.Clear();
    m.AddBalance(amount);
    EXPECT_FALSE(m.DeductBalance(amount));
    // Two messages, one from each call. The amount is tested before the balance, so a refused
    // charge is not also reported as insufficient.
    EXPECT_EQ(log_.Count("is not a finite number"), 2) << amount;
    EXPECT_EQ(log_.Count("Insufficient Balance!!"), 0) << amount;
  }
  engine_.RunFrames(kDefaultWalkFrames);
  EXPECT_EQ(Stored(), "100");
  log_.Clear();
  m.AddBalance(1.7e308);
  // The first change is still pending and the store still reads 100, so the limit has to be tested
  // against the target, as for charges.
  m.AddBalance(1.7e308);  // the sum would be infinite
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "AddBalance refused: the balance would leave the range of numbers"));
  engine_.RunFrames(kDefaultWalkFrames);
  EXPECT_EQ(Balance(m), 100.0 + 1.7e308);
  m.AddBalance(-1.7e308);
  engine_.RunFrames(kDefaultWalkFrames);
  // 100 is far below the gap between neighbouring doubles at this size, so it is lost in the sum
  // and both sides come to 0.
  EXPECT_DOUBLE_EQ(Balance(m), 100.0 + 1.7e308 - 1.7e308) << "later changes still count";
}

// Stopping the routines ends the walk like the other cuts, but the manager stays enabled and
// active, so the next change walks again instead of being stored at once.
TEST_F(AccountManagerTest, StoppingTheRoutinesMidWalkStoresTheTargetAndLaterChangesWalk) {
  Events& events = events_;
  AccountManager& m = Listened(events);
  engine_.RunFrame();
  m.AddBalance(50.0);
  engine_.RunFrames(2);
  m.StopAllRoutines();
  EXPECT_EQ(Stored(), "150");
  EXPECT_EQ(events.ends.size(), 1u);
  EXPECT_FALSE(m.Account(Currency::DEFAULT)->IsAnimationRunning());
  m.AddBalance(10.0);
  EXPECT_TRUE(m.Account(Currency::DEFAULT)->IsAnimationRunning());
  engine_.RunFrames(kDefaultWalkFrames);
  EXPECT_EQ(Stored(), "160");
  EXPECT_EQ(events.ends.size(), 2u);
}

TEST_F(AccountManagerTest, AManagerEnabledDuringAPauseWaitsForItsEndAndOneThatMissedTheEndWalks) {
  AccountManager& m = MakeManager();
  engine_.RunFrame();
  // A disabled manager hears neither the start of the pause nor, further down, its end. What it
  // does once enabled must therefore follow the application's state and not the last event it
  // heard.
  m.SetEnabled(false);
  engine_.NotifyPause(true);
  m.SetEnabled(true);
  m.AddBalance(5.0);
  EXPECT_FALSE(m.Account(Currency::DEFAULT)->IsAnimationRunning()) << "no walk while the application is paused";
  // 100 + 5 is stored at once; after the pause the second 5 is walked, to 110.
  EXPECT_EQ(Stored(), "105");

  m.SetEnabled(false);
  engine_.NotifyPause(false);  // heard by no manager
  m.SetEnabled(true);
  m.AddBalance(5.0);
  EXPECT_TRUE(m.Account(Currency::DEFAULT)->IsAnimationRunning());
  engine_.RunFrames(kDefaultWalkFrames);
  EXPECT_EQ(Stored(), "110");
}

// On an inactive object Attach does not create the accounts, so there is no currency to look up.
// The error must say that and not blame the index. Once the object is active the same call adds no
// further message, so the count stays at 1.
TEST_F(AccountManagerTest, AManagerNeverActiveSaysItIsNotCreatedYet) {
  engine::SceneObject& o = engine_.CreateObject("Sleeping");
  o.SetActive(false);
  auto component = std::make_unique<AccountManager>();
  component->accountManagerSettings = &settings_;
  AccountManager& m = static_cast<AccountManager&>(o.Attach(std::move(component)));
  m.AddBalance(5.0);
  EXPECT_TRUE(log_.Contains(engine::LogLevel::Error, "AccountManager on 'Sleeping' is not created yet"));
  EXPECT_EQ(log_.Count("Invalid currency index"), 0);
  o.SetActive(true);
  m.AddBalance(5.0);
  EXPECT_EQ(log_.Count("is not created yet"), 1);
}

}  // namespace
}  // namespace com::orvane::core
