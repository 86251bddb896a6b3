#pragma once
// A first-in first-out queue over one growable ring of slots. Taking from the front and giving
// back at the end reuses the same storage, so a queue cycled every frame allocates nothing once it
// has held its largest count.

#include <cstddef>
#include <utility>
#include <vector>

namespace com::orvane::gameplay {

template <class T>
class RingQueue {
 public:
  bool Empty() const { return count_ == 0; }
  std::size_t Count() const { return count_; }

  void Push(T value) {
    if (count_ == slots_.size()) Grow();
    slots_[(head_ + count_) % slots_.size()] = std::move(value);
    ++count_;
  }
  // The front item, moved out. The queue must not be empty.
  T Pop() {
    T value = std::move(slots_[head_]);
    head_ = (head_ + 1) % slots_.size();
    --count_;
    return value;
  }
  // Oldest first.
  const T& operator[](std::size_t i) const { return slots_[(head_ + i) % slots_.size()]; }
  void Clear() {
    for (std::size_t i = 0; i < count_; ++i) slots_[(head_ + i) % slots_.size()] = T{};
    head_ = 0;
    count_ = 0;
  }
  void Reserve(std::size_t n) {
    while (slots_.size() < n) Grow();
  }

 private:
  void Grow() {
    std::vector<T> bigger(slots_.empty() ? 8 : slots_.size() * 2);
    for (std::size_t i = 0; i < count_; ++i) bigger[i] = std::move(slots_[(head_ + i) % slots_.size()]);
    slots_ = std::move(bigger);
    head_ = 0;
  }

  std::vector<T> slots_;
  std::size_t head_ = 0;
  std::size_t count_ = 0;
};

}  // namespace com::orvane::gameplay
