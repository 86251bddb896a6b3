#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/network/DeviceReachability.h"
#include "gameplay_service/NetworkReachabilityController.h"

namespace com::orvane::gameplay::service {
namespace {

using engine::InternetReachability;
constexpr const char* kDuplicateError = "CE : The following event already been added to  the network";
constexpr int kFramesPerPoll = 60;  // one second of game time at the headless 1/60 s

// A callback target: each probe's Hit is a callback of its own, equal only to itself.
struct Probe : engine::HandleTarget {
  int calls = 0;
  std::function<void()> action;  // runs inside the call, after counting
  void Hit() {
    ++calls;
    if (action) action();
  }
  engine::Callback<> Callback() { return engine::Callback<>::Bind(this, &Probe::Hit); }
};

struct Watcher {
  engine::ForcedReachability device;
  engine::LogCapture log;
  engine::Engine engine;
  NetworkReachabilityController& controller;
  std::vector<std::unique_ptr<Probe>> probes;

  explicit Watcher(bool online)
      : device(online ? InternetReachability::ReachableViaLocalAreaNetwork : InternetReachability::NotReachable),
        controller(engine.CreateObject("network").AddComponent<NetworkReachabilityController>()) {}

  Probe& NewProbe() { return *probes.emplace_back(std::make_unique<Probe>()); }
  void SetOnline(bool online) {
    device.Set(online ? InternetReachability::ReachableViaCarrierDataNetwork : InternetReachability::NotReachable);
  }
  // The device changes and the routine's next poll sees it.
  void Transition(bool online) {
    SetOnline(online);
    engine.RunFrames(kFramesPerPoll);
  }
  void Add(bool reachableList, Probe& p, bool immediate = false, bool everyTime = false) {
    if (reachableList) {
      controller.AddNetworkReachableEvent(p.Callback(), immediate, everyTime);
    } else {
      controller.AddNetworkUnreachableEvent(p.Callback(), immediate, everyTime);
    }
  }
  const std::vector<NetworkEvent>& List(bool reachableList) const {
    return reachableList ? controller.ReachableEvents() : controller.UnreachableEvents();
  }
};

// One dispatch pass of the reachable list, over entries registered while the routine saw the device
// offline: who is called, and what the pass leaves in the list.
TEST(NetworkReachabilityController, DispatchPassCallsAndRemovesByEntryKind) {
  struct Entry {
    bool standing;
    bool addsOneShotWhenCalled;  // registers a fresh one-shot entry from inside its call
  };
  struct Case {
    const char* name;
    std::vector<Entry> entries;
    std::vector<int> leftAfterPass;  // indices of the entries still listed (added ones as -1)
  };
  const Case cases[] = {
      {"three one-shot entries are all removed in one pass", {{false, false}, {false, false}, {false, false}}, {}},
      {"standing entries stay, the one-shot entries between them go",
       {{true, false}, {false, false}, {true, false}, {false, false}}, {0, 2}},
      {"an entry added during the pass is not visited in it", {{false, true}, {true, false}}, {1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Watcher w(false);
    std::vector<Probe*> listed;
    Probe* added = nullptr;
    for (const Entry& e : c.entries) {
      Probe& p = w.NewProbe();
      if (e.addsOneShotWhenCalled) {
        p.action = [&w, &added] {
          added = &w.NewProbe();
          w.controller.AddNetworkReachableEvent(added->Callback());
        };
      }
      w.Add(true, p, false, e.standing);
      listed.push_back(&p);
    }
    w.Transition(true);
    for (Probe* p : listed) EXPECT_EQ(p->calls, 1);
    const std::vector<NetworkEvent>& list = w.List(true);
    ASSERT_EQ(list.size(), c.leftAfterPass.size());
    EXPECT_EQ(list.capacity(), list.size());  // storage shrunk after the pass
    for (size_t i = 0; i < list.size(); ++i) {
      const int index = c.leftAfterPass[i];
      Probe* owner = index < 0 ? added : listed[index];
      ASSERT_NE(owner, nullptr);
      EXPECT_TRUE(list[i].OnNetworkEvent == owner->Callback()) << "entry " << i;
      // Listed standing entries have been called; the added one-shot has not.
      EXPECT_EQ(list[i].isCalledOnced, index >= 0);
    }
    if (added) {
      EXPECT_EQ(added->calls, 0);
      w.Transition(false);
      w.Transition(true);
      EXPECT_EQ(added->calls, 1);
    }
  }
}

// Registration in either list, "wanted" being the state the list is for (connected for the reachable
// list, disconnected for the other): immediate calls, what is stored, and the duplicate error.
TEST(NetworkReachabilityController, RegistrationTableForBothLists) {
  struct Case {
    const char* name;
    bool deviceInWantedState;
    bool immediate;
    bool everyTime;
    bool registerTwice;
    bool secondImmediate;
    int callsNow;
    size_t stored;
    bool storedAsCalled;
    int duplicateErrors;
  };
  const Case cases[] = {
      {"plain, not in the wanted state", false, false, false, false, false, 0, 1, false, 0},
      {"plain, already in the wanted state: waits for a transition", true, false, false, false, false, 0, 1, false, 0},
      {"immediate one-shot in the wanted state: called, not stored", true, true, false, false, false, 1, 0, false, 0},
      {"immediate standing in the wanted state: called and stored as called", true, true, true, false, false, 1, 1,
       true, 0},
      {"immediate standing in the other state: stored, not called", false, true, true, false, false, 0, 1, false, 0},
      {"immediate one-shot in the other state: stored", false, true, false, false, false, 0, 1, false, 0},
      {"twice without immediate: one entry and the error", false, false, false, true, false, 0, 1, false, 1},
      {"again with immediate in the wanted state: called once more, no error", true, false, true, true, true, 1, 1,
       false, 0},
      {"again with immediate in the other state: the error", false, false, false, true, true, 0, 1, false, 1},
  };
  for (bool reachableList : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(reachableList ? "reachable list: " : "unreachable list: ") + c.name);
      // The routine saw the other state, so no transition is pending; then the device changes without
      // a poll: registration asks the device itself.
      const bool wantedOnline = reachableList;
      Watcher w(!wantedOnline);
      w.SetOnline(c.deviceInWantedState ? wantedOnline : !wantedOnline);
      Probe& p = w.NewProbe();
      w.Add(reachableList, p, c.immediate, c.everyTime);
      if (c.registerTwice) w.Add(reachableList, p, c.secondImmediate, c.everyTime);
      EXPECT_EQ(p.calls, c.callsNow);
      ASSERT_EQ(w.List(reachableList).size(), c.stored);
      if (c.stored > 0) {
        EXPECT_EQ(w.List(reachableList)[0].isCalledOnced, c.storedAsCalled);
      }
      EXPECT_EQ(w.log.Count(kDuplicateError), c.duplicateErrors);
      EXPECT_TRUE(w.List(!reachableList).empty());
    }
  }
}

TEST(NetworkReachabilityController, StandingEntriesCalledAtOnceAreCalledAgainAtEveryReconnection) {
  Watcher w(true);
  Probe& atOnce = w.NewProbe();
  Probe& offlineStanding = w.NewProbe();
  w.Add(true, atOnce, true, true);
  EXPECT_EQ(atOnce.calls, 1);
  w.Transition(false);
  // Registered while offline: stored as not called, called at the first connection, then kept.
  w.Add(true, offlineStanding, true, true);
  EXPECT_EQ(offlineStanding.calls, 0);
  for (int round = 1; round <= 3; ++round) {
    w.Transition(true);
    EXPECT_EQ(atOnce.calls, 1 + round);
    EXPECT_EQ(offlineStanding.calls, round);
    w.Transition(false);
  }
  ASSERT_EQ(w.List(true).size(), 2u);
  EXPECT_TRUE(w.List(true)[1].isCalledOnced);
}

TEST(NetworkReachabilityController, OnlineAtStartIsSeenInTheFirstFrameAndAOneShotWaitsForTheNextReconnection) {
  Watcher w(true);
  EXPECT_TRUE(w.controller.IsConnectedWithTheNetwork());  // the first cycle runs when the routine starts
  Probe& p = w.NewProbe();
  w.Add(true, p);
  w.engine.RunFrames(5 * kFramesPerPoll);
  EXPECT_EQ(p.calls, 0);
  w.Transition(false);
  EXPECT_FALSE(w.controller.IsConnectedWithTheNetwork());
  EXPECT_EQ(p.calls, 0);
  w.Transition(true);
  EXPECT_EQ(p.calls, 1);
  EXPECT_TRUE(w.List(true).empty());
}

TEST(NetworkReachabilityController, OfflineAtStartFiresNoUnreachableEntryUntilOnlineOnce) {
  Watcher w(false);
  Probe& dropped = w.NewProbe();
  w.Add(false, dropped, false, true);
  w.engine.RunFrames(3 * kFramesPerPoll);
  EXPECT_EQ(dropped.calls, 0);
  w.Transition(true);
  EXPECT_EQ(dropped.calls, 0);
  w.Transition(false);
  EXPECT_EQ(dropped.calls, 1);
}

TEST(NetworkReachabilityController, CallbacksReadThePreviousStateDuringThePass) {
  Watcher w(false);
  Probe& p = w.NewProbe();
  std::vector<bool> seen;
  p.action = [&] { seen.push_back(w.controller.IsConnectedWithTheNetwork()); };
  w.Add(true, p, false, true);
  w.Add(false, p, false, true);
  w.Transition(true);
  w.Transition(false);
  EXPECT_EQ(seen, (std::vector<bool>{false, true}));
}

TEST(NetworkReachabilityController, PollsOncePerSecondOfGameTimeAndPausesWhenTimeStandsStill) {
  Watcher w(false);
  Probe& p = w.NewProbe();
  w.Add(true, p, false, true);
  w.SetOnline(true);
  w.engine.RunFrames(kFramesPerPoll - 1);
  EXPECT_EQ(p.calls, 0);
  w.engine.RunFrame();
  EXPECT_EQ(p.calls, 1);
  w.SetOnline(false);
  w.engine.GetTime().SetTimeScale(0.0f);
  w.engine.RunFrames(10 * kFramesPerPoll);
  EXPECT_TRUE(w.controller.IsConnectedWithTheNetwork());
  w.engine.GetTime().SetTimeScale(1.0f);
  w.engine.RunFrames(kFramesPerPoll);
  EXPECT_FALSE(w.controller.IsConnectedWithTheNetwork());
}

TEST(NetworkReachabilityController, AfterStopNothingFiresAndTheLastStateIsKept) {
  Watcher w(true);
  Probe& p = w.NewProbe();
  w.Add(false, p, false, true);
  w.controller.StopNetworkReachabilityStatusController();
  w.Transition(false);
  w.Transition(true);
  w.Transition(false);
  EXPECT_EQ(p.calls, 0);
  EXPECT_TRUE(w.controller.IsConnectedWithTheNetwork());
}

TEST(NetworkReachabilityController, AStartWhileOnlineRunsASecondRoutineThatFiresTheStandingEntriesAgain) {
  Watcher w(true);
  Probe& standing = w.NewProbe();
  Probe& oneShot = w.NewProbe();
  w.Add(true, standing, false, true);
  w.Add(true, oneShot);
  w.controller.StartNetworkReachabilityStatusController();  // the new routine clears the state first
  EXPECT_EQ(standing.calls, 1);
  EXPECT_EQ(oneShot.calls, 1);
  EXPECT_EQ(w.List(true).size(), 1u);
  w.Transition(false);
  w.Transition(true);
  EXPECT_EQ(standing.calls, 2);  // both routines poll; the first to see the change dispatches
}

TEST(NetworkReachabilityController, ACallbackThatStartsARoutineInsideThePassIsSafe) {
  Watcher w(false);
  Probe& starter = w.NewProbe();
  Probe& after = w.NewProbe();
  Probe& standing = w.NewProbe();
  starter.action = [&] { w.controller.StartNetworkReachabilityStatusController(); };
  w.Add(true, starter);
  w.Add(true, after);
  w.Add(true, standing, false, true);
  w.Transition(true);
  // The nested routine's pass ran inside the outer one; every one-shot entry ran exactly once.
  EXPECT_EQ(starter.calls, 1);
  EXPECT_EQ(after.calls, 1);
  EXPECT_GE(standing.calls, 1);
  ASSERT_EQ(w.List(true).size(), 1u);
  EXPECT_TRUE(w.List(true)[0].OnNetworkEvent == standing.Callback());
}

TEST(NetworkReachabilityController, AnEmptyCallbackIsSkippedAndTheWatcherGoesOn) {
  Watcher w(false);
  Probe& p = w.NewProbe();
  w.controller.AddNetworkReachableEvent(engine::Callback<>{});
  w.controller.AddNetworkReachableEvent(engine::Callback<>{}, false, true);
  w.Add(true, p, false, true);
  w.Transition(true);
  EXPECT_EQ(p.calls, 1);
  ASSERT_EQ(w.List(true).size(), 2u);  // the empty one-shot entry left like any other
  w.Transition(false);
  w.Transition(true);
  EXPECT_EQ(p.calls, 2);
  EXPECT_TRUE(w.log.Lines().empty());
}

TEST(NetworkReachabilityController, ACallbackThatThrowsIsLoggedAndThePassGoesOn) {
  Watcher w(false);
  Probe& thrower = w.NewProbe();
  Probe& next = w.NewProbe();
  Probe& standing = w.NewProbe();
  thrower.action = [] { throw std::runtime_error("no ad network"); };
  w.Add(true, thrower);
  w.Add(true, next);
  w.Add(true, standing, false, true);
  w.Transition(true);
  EXPECT_EQ(thrower.calls, 1);
  EXPECT_EQ(next.calls, 1);
  EXPECT_EQ(standing.calls, 1);
  EXPECT_EQ(w.log.Count("NetworkReachabilityController: a network event callback failed: no ad network"), 1);
  ASSERT_EQ(w.List(true).size(), 1u);  // the removals of the pass were carried out
  // The routine is still alive.
  w.Transition(false);
  w.Transition(true);
  EXPECT_EQ(standing.calls, 2);
}

TEST(NetworkReachabilityController, TheFirstInstanceKeepsTheSlotAndSurvivesALaterCopy) {
  Watcher w(true);
  EXPECT_EQ(NetworkReachabilityController::Instance.Get(), &w.controller);
  w.engine.CreateObject("copy").AddComponent<NetworkReachabilityController>();
  w.engine.RunFrame();
  EXPECT_EQ(NetworkReachabilityController::Instance.Get(), &w.controller);
  EXPECT_EQ(w.engine.FindObject("copy"), nullptr);
}

}  // namespace
}  // namespace com::orvane::gameplay::service
