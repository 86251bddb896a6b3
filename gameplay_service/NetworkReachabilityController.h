#pragma once
// Watches whether the device can reach the internet: a routine polls the device's reachability once
// a second of game time and, when the connection comes or goes, runs the callbacks registered for
// that transition. One instance lives for the whole run.

#include <vector>

#include "engine/callback/Callback.h"
#include "engine/object/Component.h"
#include "engine/object/Handle.h"
#include "engine/routine/FrameRoutine.h"
#include "gameplay_service/NetworkEvent.h"

namespace com::orvane::gameplay::service {

class NetworkReachabilityController final : public engine::ComponentOf<NetworkReachabilityController> {
 public:
  static inline engine::Ref<NetworkReachabilityController> Instance;

  // The state the polling routine saw last; the device is not asked.
  bool IsConnectedWithTheNetwork() const { return m_IsConnectedWithTheNetwork; }

  // Runs the callback when the network becomes reachable: once (then it is dropped) or, with the
  // second flag, at every such transition. With the first flag it also runs now if the device is
  // connected at this moment; a one-shot callback run now is not stored.
  void AddNetworkReachableEvent(engine::Callback<> t_NetworkReachableEvent,
                                bool invokeImmediateIfAlreadyConnectedWithNetwork = false,
                                bool invokeEveryTimeItConnectedWithNetwork = false);
  // The mirror, for the network becoming unreachable.
  void AddNetworkUnreachableEvent(engine::Callback<> t_NetworkUnreachableEvent,
                                  bool invokeImmediateIfAlreadyDisconnectedFromNetwork = false,
                                  bool invokeEveryTimeItDisconnectedFromNetwork = false);

  // Starts a new polling routine (beside any still alive: start is not guarded).
  void StartNetworkReachabilityStatusController();
  // Running routines end at their next wake-up.
  void StopNetworkReachabilityStatusController() { m_IsNetworkReachabilityStatusControllerRunning = false; }

  const std::vector<NetworkEvent>& ReachableEvents() const { return m_OnNetworkReachable; }
  const std::vector<NetworkEvent>& UnreachableEvents() const { return m_OnNetworkUnreachable; }

  void OnCreate() override;

 private:
  bool IsNetworkReachableEventAlreadyAssigned(const engine::Callback<>& callback) const;
  bool IsNetworkUnreachableEventAlreadyAssigned(const engine::Callback<>& callback) const;
  void InvokeNetworkRechableEvent() { RunDispatchPass(m_OnNetworkReachable); }
  void InvokeNetworkUnrechableEvent() { RunDispatchPass(m_OnNetworkUnreachable); }
  engine::FrameRoutine NetworkReachabilityStatusController();

  void Register(std::vector<NetworkEvent>& list, bool alreadyAssigned, engine::Callback<> callback, bool immediate,
                bool everyTime, bool wantConnected);
  void RunDispatchPass(std::vector<NetworkEvent>& list);
  static bool DeviceIsConnected();

  std::vector<NetworkEvent> m_OnNetworkReachable;
  std::vector<NetworkEvent> m_OnNetworkUnreachable;
  bool m_IsNetworkReachabilityStatusControllerRunning = false;
  bool m_IsConnectedWithTheNetwork = false;
};

}  // namespace com::orvane::gameplay::service
