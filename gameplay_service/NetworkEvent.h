#pragma once

#include "engine/callback/Callback.h"

namespace com::orvane::gameplay::service {

// One registered callback of the reachability watcher, held by value in its list.
struct NetworkEvent {
  // A standing entry is called at every matching transition and never removed; a one-shot entry is
  // called at the next one and then dropped.
  bool isCalledEveryTimeOnNetworkStatusChanged = false;
  engine::Callback<> OnNetworkEvent;
  bool isCalledOnced = false;
};

}  // namespace com::orvane::gameplay::service
