#pragma once
// Handles with a generation count. Every scene object and component owns a slot in one process-wide
// table; a `Ref` keeps (index, generation) and resolves through the table, so a reference to a
// destroyed target reads as empty instead of dangling. The table is main-thread only, like the scene.

#include <cstdint>
#include <type_traits>

namespace engine {

class HandleTarget;

struct HandleId {
  uint32_t index = 0;  // 0 is the null handle
  uint32_t generation = 0;
  constexpr bool operator==(const HandleId&) const = default;
};

namespace detail {
struct HandleSlot {
  HandleTarget* target = nullptr;
  uint32_t generation = 1;
  uint32_t nextFree = 0;
};
// The table's slots, kept where Resolve can read them inline (main thread only).
struct HandleSlots {
  HandleSlot* data = nullptr;
  uint32_t size = 0;
};
inline HandleSlots g_handleSlots;
}  // namespace detail

class HandleTable {
 public:
  static HandleId Allocate(HandleTarget* target);
  static void Release(HandleId id);
  static HandleTarget* Resolve(HandleId id) {
    const detail::HandleSlots& t = detail::g_handleSlots;
    if (id.index == 0 || id.index >= t.size) return nullptr;
    const detail::HandleSlot& s = t.data[id.index];
    return s.generation == id.generation ? s.target : nullptr;
  }
  static uint32_t LiveCount();
};

// Base of everything a `Ref` may point at. Not copyable as a handle: a copy gets a fresh slot.
class HandleTarget {
 public:
  HandleTarget() : handle_(HandleTable::Allocate(this)) {}
  HandleTarget(const HandleTarget&) : handle_(HandleTable::Allocate(this)) {}
  HandleTarget& operator=(const HandleTarget&) { return *this; }
  virtual ~HandleTarget() { HandleTable::Release(handle_); }

  HandleId Handle() const { return handle_; }

 protected:
  // Makes every reference to this target read as empty before the object itself goes away.
  void ReleaseHandle() {
    HandleTable::Release(handle_);
    handle_ = {};
  }

 private:
  HandleId handle_;
};

// A weak reference that reads as empty once its target is destroyed.
template <class T>
class Ref {
 public:
  constexpr Ref() = default;
  constexpr Ref(std::nullptr_t) {}
  Ref(T* target) : id_(target ? static_cast<const HandleTarget*>(target)->Handle() : HandleId{}) {}
  Ref(T& target) : Ref(&target) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

  T* Get() const {
    HandleTarget* t = HandleTable::Resolve(id_);
    return t ? static_cast<T*>(t) : nullptr;
  }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsAlive() const { return Get() != nullptr; }
  void Reset() { id_ = {}; }
  HandleId Id() const { return id_; }

  // Two references are equal when they name the same target (two dead ones compare by handle).
  bool operator==(const Ref& o) const { return id_ == o.id_; }
  bool operator==(const T* p) const { return Get() == p; }

 private:
  HandleId id_;
};

}  // namespace engine
