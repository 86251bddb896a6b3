#include "gameplay_service/NetworkReachabilityController.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/log/Log.h"
#include "engine/network/DeviceReachability.h"
#include "engine/object/SingleInstance.h"
#include "engine/reflect/TypeRegistry.h"

namespace com::orvane::gameplay::service {
namespace {

const engine::RegisterComponent<NetworkReachabilityController> kNetworkReachabilityControllerType{
    "NetworkReachabilityController", [](auto& t) {
      t.Method("StartNetworkReachabilityStatusController",
               &NetworkReachabilityController::StartNetworkReachabilityStatusController);
      t.Method("StopNetworkReachabilityStatusController",
               &NetworkReachabilityController::StopNetworkReachabilityStatusController);
    }};

bool Holds(const std::vector<NetworkEvent>& list, const engine::Callback<>& callback) {
  return std::any_of(list.begin(), list.end(),
                     [&](const NetworkEvent& e) { return e.OnNetworkEvent == callback; });
}

// A callback that throws is reported and the pass goes on: an exception leaving the pass would end
// the polling routine, and the watcher with it, for the rest of the run.
void CallGuarded(const engine::Callback<>& callback) {
  try {
    callback();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("NetworkReachabilityController: a network event callback failed: ") + e.what());
  } catch (...) {
    engine::Log::Error("NetworkReachabilityController: a network event callback failed");
  }
}

}  // namespace

void NetworkReachabilityController::OnCreate() {
  // A later copy destroys its own object; its routine polls once more with nobody registered.
  engine::single_instance::FirstWinsAndSurvives(Instance, *this);
  m_OnNetworkReachable.clear();
  m_OnNetworkUnreachable.clear();
  StartNetworkReachabilityStatusController();
}

bool NetworkReachabilityController::DeviceIsConnected() {
  return engine::IsConnected(engine::DeviceReachability::Current());
}

bool NetworkReachabilityController::IsNetworkReachableEventAlreadyAssigned(const engine::Callback<>& callback) const {
  return Holds(m_OnNetworkReachable, callback);
}

bool NetworkReachabilityController::IsNetworkUnreachableEventAlreadyAssigned(
    const engine::Callback<>& callback) const {
  return Holds(m_OnNetworkUnreachable, callback);
}

void NetworkReachabilityController::AddNetworkReachableEvent(engine::Callback<> callback, bool immediate,
                                                             bool everyTime) {
  const bool assigned = IsNetworkReachableEventAlreadyAssigned(callback);
  Register(m_OnNetworkReachable, assigned, std::move(callback), immediate, everyTime, true);
}

void NetworkReachabilityController::AddNetworkUnreachableEvent(engine::Callback<> callback, bool immediate,
                                                               bool everyTime) {
  const bool assigned = IsNetworkUnreachableEventAlreadyAssigned(callback);
  Register(m_OnNetworkUnreachable, assigned, std::move(callback), immediate, everyTime, false);
}

// The device is asked at the moment of the call, not the routine's last-seen state, so an immediate
// call can come before the first poll.
void NetworkReachabilityController::Register(std::vector<NetworkEvent>& list, bool alreadyAssigned,
                                             engine::Callback<> callback, bool immediate, bool everyTime,
                                             bool wantConnected) {
  const bool callNow = immediate && DeviceIsConnected() == wantConnected;
  if (alreadyAssigned) {
    if (callNow) {
      callback();
    } else {
      engine::Log::Error("CE : The following event already been added to  the network");
    }
    return;
  }
  if (callNow) {
    callback();
    if (!everyTime) return;
  }
  // `list` is a member: a callback run above may have appended to it, never removed from it.
  list.push_back(NetworkEvent{everyTime, std::move(callback), callNow});
}

void NetworkReachabilityController::RunDispatchPass(std::vector<NetworkEvent>& list) {
  // Entries appended by the callbacks wait for the next pass.
  const size_t n = list.size();
  // The bound is read again each step: a callback that starts a new routine may run a nested pass
  // over this list, which removes entries.
  for (size_t i = 0; i < n && i < list.size(); ++i) {
    if (list[i].isCalledOnced) {
      if (list[i].isCalledEveryTimeOnNetworkStatusChanged) {
        const engine::Callback<> callback = list[i].OnNetworkEvent;  // the call may grow the list
        CallGuarded(callback);
      }
      continue;
    }
    list[i].isCalledOnced = true;
    const engine::Callback<> callback = list[i].OnNetworkEvent;
    // An empty callback (or one whose target is gone) is skipped and left to be removed as usual.
    if (callback) CallGuarded(callback);
  }
  // Every one-shot entry marked as called was called in this pass (or a nested one): those are the
  // entries to remove, in their order, whatever the callbacks did to the indices.
  std::erase_if(list, [](const NetworkEvent& e) {
    return e.isCalledOnced && !e.isCalledEveryTimeOnNetworkStatusChanged;
  });
  list.shrink_to_fit();
}

void NetworkReachabilityController::StartNetworkReachabilityStatusController() {
  m_IsNetworkReachabilityStatusControllerRunning = true;
  StartRoutine(NetworkReachabilityStatusController());
}

engine::FrameRoutine NetworkReachabilityController::NetworkReachabilityStatusController() {
  m_IsConnectedWithTheNetwork = false;
  const engine::WaitSeconds wait{1.0};
  while (m_IsNetworkReachabilityStatusControllerRunning) {
    const bool connected = DeviceIsConnected();
    // The state changes after the pass: callbacks that ask still read the previous one.
    if (connected && !m_IsConnectedWithTheNetwork) {
      InvokeNetworkRechableEvent();
      m_IsConnectedWithTheNetwork = true;
    } else if (!connected && m_IsConnectedWithTheNetwork) {
      InvokeNetworkUnrechableEvent();
      m_IsConnectedWithTheNetwork = false;
    }
    co_await wait;
  }
}

}  // namespace com::orvane::gameplay::service
