#pragma once
// Callbacks called in the order they were added, over a snapshot taken when a call starts: an entry
// added during the call waits for the next call; one removed during the call is not called if it was
// not reached yet. Dead callbacks (destroyed targets) are skipped and dropped.

#include <cstddef>
#include <vector>

#include "engine/callback/Callback.h"

namespace engine {

template <class... Args>
class CallbackList {
 public:
  void Add(Callback<Args...> cb) { entries_.push_back({std::move(cb), true}); }

  // Removes the first entry equal to cb. Returns whether one was found.
  bool Remove(const Callback<Args...>& cb) {
    for (Entry& e : entries_) {
      if (e.live && e.cb == cb) {
        e.live = false;
        needsCompact_ = true;
        CompactIfIdle();
        return true;
      }
    }
    return false;
  }

  void RemoveAll() {
    for (Entry& e : entries_) e.live = false;
    needsCompact_ = true;
    CompactIfIdle();
  }

  bool Contains(const Callback<Args...>& cb) const {
    for (const Entry& e : entries_) {
      if (e.live && e.cb == cb) return true;
    }
    return false;
  }

  // Live entries, dead targets not counted.
  std::size_t Count() const {
    std::size_t n = 0;
    for (const Entry& e : entries_) n += e.live && e.cb.IsAlive() ? 1 : 0;
    return n;
  }

  void Invoke(Args... args) {
    const std::size_t snapshot = entries_.size();
    ++dispatchDepth_;
    for (std::size_t i = 0; i < snapshot; ++i) {
      if (!entries_[i].live) continue;
      if (!entries_[i].cb.IsAlive()) {
        entries_[i].live = false;
        needsCompact_ = true;
        continue;
      }
      // Copy: the call may add entries and reallocate the vector.
      const Callback<Args...> cb = entries_[i].cb;
      cb(args...);
    }
    --dispatchDepth_;
    CompactIfIdle();
  }

 private:
  struct Entry {
    Callback<Args...> cb;
    bool live;
  };

  void CompactIfIdle() {
    if (dispatchDepth_ > 0 || !needsCompact_) return;
    std::erase_if(entries_, [](const Entry& e) { return !e.live; });
    needsCompact_ = false;
  }

  std::vector<Entry> entries_;
  int dispatchDepth_ = 0;
  bool needsCompact_ = false;
};

}  // namespace engine
