#pragma once
// An editor-bindable list of callbacks, with no argument or with one. Scene files add the bindings
// they name (a target component's method); code may add listeners of its own.

#include "engine/callback/CallbackList.h"

namespace engine {

template <class... Args>
class EventList {
  static_assert(sizeof...(Args) <= 1, "an event list carries no argument or one");

 public:
  void AddListener(Callback<Args...> cb) { list_.Add(std::move(cb)); }
  bool RemoveListener(const Callback<Args...>& cb) { return list_.Remove(cb); }
  void RemoveAllListeners() { list_.RemoveAll(); }
  std::size_t ListenerCount() const { return list_.Count(); }
  void Invoke(Args... args) { list_.Invoke(args...); }

 private:
  CallbackList<Args...> list_;
};

}  // namespace engine
