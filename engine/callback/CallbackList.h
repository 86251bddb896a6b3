#pragma once
// Callbacks called in the order they were added, over a snapshot taken when a call starts: an entry
// added during the call waits for the next call; one removed during the call is not called if it was
// not reached yet. Dead callbacks (destroyed targets) are skipped and dropped.
//
// Each entry has its own allocation, made when it is added: a call may add entries and grow the
// list while the entry being called must stay where it is, so a call never copies a callback (a
// bound callable larger than std::function's small buffer would go to the heap every time).

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/callback/Callback.h"

namespace engine {

template <class... Args>
class CallbackList {
 public:
  CallbackList() = default;
  // A copy (a cloned component's list) takes the live entries, each in an allocation of its own.
  CallbackList(const CallbackList& other) { AppendLiveOf(other); }
  // During a call of this list, the entries it had are removed and the copied ones wait for the
  // next call, as for Remove and Add.
  CallbackList& operator=(const CallbackList& other) {
    if (this == &other) return *this;
    CallbackList copy(other);
    for (auto& e : entries_) e->live = false;
    needsCompact_ = true;
    for (auto& e : copy.entries_) entries_.push_back(std::move(e));
    CompactIfIdle();
    return *this;
  }
  CallbackList(CallbackList&&) noexcept = default;
  CallbackList& operator=(CallbackList&&) noexcept = default;

  void Add(Callback<Args...> cb) {
    std::unique_ptr<Entry> entry;
    if (!spares_.empty()) {
      entry = std::move(spares_.back());
      spares_.pop_back();
      *entry = Entry{std::move(cb), true};
    } else {
      entry = std::make_unique<Entry>(Entry{std::move(cb), true});
    }
    entries_.push_back(std::move(entry));
  }
  // Makes room for `count` more entries ahead, so adding them in play allocates nothing (a bound
  // member function or a callable within std::function's small buffer).
  void Reserve(std::size_t count) {
    entries_.reserve(entries_.size() + spares_.size() + count);
    spares_.reserve(spares_.size() + count);
    for (std::size_t i = 0; i < count; ++i) spares_.push_back(std::make_unique<Entry>(Entry{Callback<Args...>(), false}));
  }

  // Removes the first entry equal to cb. Returns whether one was found.
  bool Remove(const Callback<Args...>& cb) {
    for (auto& e : entries_) {
      if (e->live && e->cb == cb) {
        e->live = false;
        needsCompact_ = true;
        CompactIfIdle();
        return true;
      }
    }
    return false;
  }

  void RemoveAll() {
    for (auto& e : entries_) e->live = false;
    needsCompact_ = true;
    CompactIfIdle();
  }

  bool Contains(const Callback<Args...>& cb) const {
    for (const auto& e : entries_) {
      if (e->live && e->cb == cb) return true;
    }
    return false;
  }

  // Live entries, dead targets not counted.
  std::size_t Count() const {
    std::size_t n = 0;
    for (const auto& e : entries_) n += e->live && e->cb.IsAlive() ? 1 : 0;
    return n;
  }

  void Invoke(Args... args) {
    const std::size_t snapshot = entries_.size();
    ++dispatchDepth_;
    for (std::size_t i = 0; i < snapshot; ++i) {
      // The entry outlives the call: entries are freed only when no call is running.
      Entry& e = *entries_[i];
      if (!e.live) continue;
      if (!e.cb.IsAlive()) {
        e.live = false;
        needsCompact_ = true;
        continue;
      }
      e.cb(args...);
    }
    --dispatchDepth_;
    CompactIfIdle();
  }

 private:
  struct Entry {
    Callback<Args...> cb;
    bool live;
  };

  void AppendLiveOf(const CallbackList& other) {
    for (const auto& e : other.entries_) {
      if (e->live) entries_.push_back(std::make_unique<Entry>(*e));
    }
  }

  void CompactIfIdle() {
    if (dispatchDepth_ > 0 || !needsCompact_) return;
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return !e->live; });
    needsCompact_ = false;
  }

  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<std::unique_ptr<Entry>> spares_;  // made by Reserve, taken by Add
  int dispatchDepth_ = 0;
  bool needsCompact_ = false;
};

}  // namespace engine
