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
    call_ = [fn](Args... a) { fn(a...); };
    std::memcpy(identity_, &fn, sizeof(fn));
    kind_ = &KindTag<void (*)(Args...)>;
  }

  // A member function on a target that may be destroyed.
  template <class T>
  static Callback Bind(T* target, void (T::*method)(Args...)) {
    static_assert(std::is_base_of_v<HandleTarget, T>, "bound targets must be handle targets");
    Callback c;
    Ref<T> ref(target);
    c.target_ = ref.Id();
    c.hasTarget_ = true;
    c.call_ = [ref, method](Args... a) {
      if (T* t = ref.Get()) (t->*method)(a...);
    };
    static_assert(sizeof(method) <= sizeof(c.identity_));
    std::memcpy(c.identity_, &method, sizeof(method));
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
    if (IsAlive()) call_(a...);
  }

  bool IsAlive() const {
    if (!call_) return false;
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

  std::function<void(Args...)> call_;
  HandleId target_{};
  bool hasTarget_ = false;
  const void* kind_ = nullptr;
  unsigned char identity_[16] = {};
};

}  // namespace engine
