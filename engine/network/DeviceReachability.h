#pragma once
// The device's internet reachability as the framework asks for it. By default it is read from the
// kernel's routing tables on every call; a forced state (tests, the runner's offline switch) wins
// over them for the whole process until it is cleared. Main thread only.
//
//   engine::ForcedReachability offline(engine::InternetReachability::NotReachable);  // a test

#include <optional>

#include "engine/network/InternetReachability.h"

namespace engine {

class DeviceReachability {
 public:
  // The forced state if there is one, else the routing tables now.
  static InternetReachability Current();

  static void Force(InternetReachability state);
  static void ClearForced();
  static std::optional<InternetReachability> Forced();
};

// Forces a state while it lives, then puts back whatever was forced before.
class ForcedReachability {
 public:
  explicit ForcedReachability(InternetReachability state) : previous_(DeviceReachability::Forced()) {
    DeviceReachability::Force(state);
  }
  ~ForcedReachability() {
    if (previous_) {
      DeviceReachability::Force(*previous_);
    } else {
      DeviceReachability::ClearForced();
    }
  }
  ForcedReachability(const ForcedReachability&) = delete;
  ForcedReachability& operator=(const ForcedReachability&) = delete;

  void Set(InternetReachability state) { DeviceReachability::Force(state); }

 private:
  std::optional<InternetReachability> previous_;
};

}  // namespace engine
