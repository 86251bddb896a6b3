#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <span>
#include <vector>

#include "engine/physics/ContactEvent.h"
#include "engine/physics/detail/BodyRecord.h"

namespace engine::detail {

// Finds the pairs that began or stopped touching by comparing this step's touching pairs with the
// last step's. Both sets are sorted vectors that keep their capacity, so a steady world allocates
// nothing here.
class ContactTracker {
 public:
  // Sized for a level's touching pairs at once.
  ContactTracker();

  void Update(btDispatcher& dispatcher, const std::vector<BodyRecord>& bodies);
  // A destroyed body leaves the remembered set without an exit event.
  void Forget(uint32_t bodyIndex);

  std::span<const ContactEvent> Enters() const { return enters_; }
  std::span<const ContactEvent> Exits() const { return exits_; }

 private:
  struct Touch {
    uint64_t key;  // lower body index in the high half
    int manifold;
  };

  static uint64_t Key(uint32_t a, uint32_t b) { return a < b ? (uint64_t{a} << 32 | b) : (uint64_t{b} << 32 | a); }
  void AddEnter(const btPersistentManifold& manifold, uint64_t key, const std::vector<BodyRecord>& bodies);
  void AddExit(uint64_t key, const std::vector<BodyRecord>& bodies);

  std::vector<Touch> previous_;
  std::vector<Touch> current_;
  std::vector<ContactEvent> enters_;
  std::vector<ContactEvent> exits_;
};

}  // namespace engine::detail
