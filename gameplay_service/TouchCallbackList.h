#pragma once
// A list of touch callbacks, each taking (touch position, touch index). Callbacks run in the order
// they were added; the same callback may be in the list more than once, and a removal takes out
// the last equal entry. Changes made by a callback while the list runs: an entry added waits for
// the next run, an entry removed that was not reached yet is not called. A run allocates nothing.

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/callback/Callback.h"
#include "engine/math/Vec3.h"

namespace com::orvane::gameplay::service {

class TouchCallbackList {
 public:
  using Callback = engine::Callback<engine::Vec3, int>;

  void Add(Callback callback) {
    if (!dispatching_) Compact();
    entries_.push_back({std::make_shared<const Callback>(std::move(callback)), true});
  }

  // Takes out the last live entry equal to `callback`; false when there is none.
  bool Remove(const Callback& callback) {
    for (std::size_t i = entries_.size(); i-- > 0;) {
      if (entries_[i].live && *entries_[i].callback == callback) {
        entries_[i].live = false;
        if (!dispatching_) Compact();
        return true;
      }
    }
    return false;
  }

  void Clear() {
    for (Entry& e : entries_) e.live = false;
    if (!dispatching_) Compact();
  }

  // Live entries whose targets still exist.
  std::size_t Count() const {
    std::size_t n = 0;
    for (const Entry& e : entries_) n += e.live && e.callback->IsAlive() ? 1 : 0;
    return n;
  }

  void Invoke(engine::Vec3 position, int index) {
    const std::size_t end = entries_.size();
    const bool outer = !dispatching_;
    dispatching_ = true;
    for (std::size_t i = 0; i < end && i < entries_.size(); ++i) {
      if (!entries_[i].live) continue;
      // Held while it runs: the call may add entries and move the vector.
      const std::shared_ptr<const Callback> callback = entries_[i].callback;
      if (!callback->IsAlive()) {
        entries_[i].live = false;
        continue;
      }
      (*callback)(position, index);
    }
    if (outer) {
      dispatching_ = false;
      Compact();
    }
  }

 private:
  struct Entry {
    std::shared_ptr<const Callback> callback;
    bool live;
  };

  void Compact() {
    std::erase_if(entries_, [](const Entry& e) { return !e.live; });
  }

  std::vector<Entry> entries_;
  bool dispatching_ = false;
};

}  // namespace com::orvane::gameplay::service
