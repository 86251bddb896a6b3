#pragma once
// While an object tree is cloned: the copy of each original object and component, so that copied
// references that pointed inside the original tree can be pointed at the copies.

#include <utility>
#include <vector>

#include "engine/object/Handle.h"

namespace engine {

class ReferenceMap {
 public:
  explicit ReferenceMap(const std::vector<std::pair<const HandleTarget*, HandleTarget*>>& pairs) : pairs_(pairs) {}

  HandleTarget* Map(const HandleTarget* original) const {
    for (const auto& [from, to] : pairs_) {
      if (from == original) return to;
    }
    return nullptr;
  }

  // Points r at the copy of its target when its target is inside the cloned tree.
  template <class T>
  void Remap(Ref<T>& r) const {
    if (T* t = r.Get()) {
      if (HandleTarget* copy = Map(t)) r = Ref<T>(static_cast<T*>(copy));
    }
  }

 private:
  const std::vector<std::pair<const HandleTarget*, HandleTarget*>>& pairs_;
};

}  // namespace engine
