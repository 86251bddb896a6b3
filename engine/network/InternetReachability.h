#pragma once
// How the device can reach the internet: not at all, through the carrier's data network, or through
// a local network. Both reachable states count as connected.

namespace engine {

enum class InternetReachability : int {
  NotReachable = 0,
  ReachableViaCarrierDataNetwork = 1,
  ReachableViaLocalAreaNetwork = 2,
};

inline bool IsConnected(InternetReachability state) { return state != InternetReachability::NotReachable; }

}  // namespace engine
