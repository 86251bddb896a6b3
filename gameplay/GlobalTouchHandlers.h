#pragma once
// Attaches a component's three touch handlers (down, held, up) to the global touch controller's
// lists and detaches them again, so that the callers only keep a flag of whether they are attached.

#include <string_view>

#include "engine/log/Log.h"
#include "engine/math/Vec3.h"
#include "gameplay_service/GlobalTouchController.h"

namespace com::orvane::gameplay {

template <class T>
struct TouchHandlers {
  using Handler = void (T::*)(engine::Vec3, int);
  Handler down;
  Handler held;
  Handler up;
};

// False, with `missing` logged as a warning, when there is no global touch controller.
template <class T>
bool AttachToGlobalTouch(T& target, TouchHandlers<T> handlers, std::string_view missing) {
  using Callback = service::TouchCallbackList::Callback;
  service::GlobalTouchController* touch = service::GlobalTouchController::Instance.Get();
  if (!touch) {
    engine::Log::Warning(missing);
    return false;
  }
  touch->OnTouchDown.Add(Callback::Bind(&target, handlers.down));
  touch->OnTouch.Add(Callback::Bind(&target, handlers.held));
  touch->OnTouchUp.Add(Callback::Bind(&target, handlers.up));
  return true;
}

// Nothing to do when the controller is gone: its lists went with it.
template <class T>
void DetachFromGlobalTouch(T& target, TouchHandlers<T> handlers) {
  using Callback = service::TouchCallbackList::Callback;
  service::GlobalTouchController* touch = service::GlobalTouchController::Instance.Get();
  if (!touch) return;
  touch->OnTouchDown.Remove(Callback::Bind(&target, handlers.down));
  touch->OnTouch.Remove(Callback::Bind(&target, handlers.held));
  touch->OnTouchUp.Remove(Callback::Bind(&target, handlers.up));
}

}  // namespace com::orvane::gameplay
