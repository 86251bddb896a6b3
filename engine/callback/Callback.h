#pragma once
// A callable without or with typed arguments, optionally bound to a target. Two callbacks are equal
// when they bind the same function to the same target. A callback whose target was destroyed reads
// as dead: lists skip and drop it, it is never called.

#include <cstring>
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/object/Handle.h"

namespace engine {

template <class... Args>
class Callback {
 public:
  Callback() = default;
  Callback(std::nullptr_t) {}

  // A free function.
  Callback(void (*fn)(Args...)) {
    if (!fn) return;  // a null function is an empty callback, never called
    std::memcpy(identity_, &fn, sizeof(fn));
    invoke_ = &InvokeFunction;
    kind_ = &KindTag<void (*)(Args...)>;
  }

  // A member function on a target that may be destroyed.
  template <class T>
  static Callback Bind(T* target, void (T::*method)(Args...)) {
    static_assert(std::is_base_of_v<HandleTarget, T>, "bound targets must be handle targets");
    Callback c;
    c.target_ = Ref<T>(target).Id();
    c.hasTarget_ = true;
    static_assert(sizeof(method) <= sizeof(c.identity_));
    std::memcpy(c.identity_, &method, sizeof(method));
    c.invoke_ = &InvokeMethod<T>;
    c.kind_ = &KindTag<void (T::*)(Args...)>;
    return c;
  }

  // Any callable. With a target, it is dropped once the target dies; callables of one type bound to
  // one target compare equal.
  template <class F>
  static Callback FromCallable(F&& f, const HandleTarget* target = nullptr) {
    Callback c;
    c.call_ = std::forward<F>(f);
    if (target) {
      c.target_ = target->Handle();
      c.hasTarget_ = true;
    }
    c.kind_ = &KindTag<std::decay_t<F>>;
    return c;
  }

  void operator()(Args... a) const {
    if (!IsAlive()) return;
    if (invoke_) {
      invoke_(*this, a...);
    } else {
      call_(a...);
    }
  }

  bool IsAlive() const {
    if (!invoke_ && !call_) return false;
    return !hasTarget_ || HandleTable::Resolve(target_) != nullptr;
  }
  explicit operator bool() const { return IsAlive(); }

  bool operator==(const Callback& o) const {
    return kind_ == o.kind_ && hasTarget_ == o.hasTarget_ && target_ == o.target_ &&
           std::memcmp(identity_, o.identity_, sizeof(identity_)) == 0 && kind_ != nullptr;
  }

 private:
  template <class K>
  static constexpr char KindTag = 0;

  // Free functions and bound methods are called through these, from the function or method kept in
  // identity_: copying such a callback never allocates.
  static void InvokeFunction(const Callback& c, Args... a) {
    void (*fn)(Args...);
    std::memcpy(&fn, c.identity_, sizeof(fn));
    fn(a...);
  }
  template <class T>
  static void InvokeMethod(const Callback& c, Args... a) {
    void (T::*method)(Args...);
    std::memcpy(&method, c.identity_, sizeof(method));
    if (HandleTarget* t = HandleTable::Resolve(c.target_)) (static_cast<T*>(t)->*method)(a...);
  }

  void (*invoke_)(const Callback&, Args...) = nullptr;
  std::function<void(Args...)> call_;  // any other callable
  HandleId target_{};
  bool hasTarget_ = false;
  const void* kind_ = nullptr;
  unsigned char identity_[16] = {};
};

}  // namespace engine
