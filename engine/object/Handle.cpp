/*
 * Hands out and recycles the slots behind handles. Freed slots form a linked list through
 * nextFree, with index 0 ending it, and the last one freed is reused first.
 */
#include "engine/object/Handle.h"

#include <vector>

namespace engine {
namespace {

using Slot = detail::HandleSlot;

struct Table {
  std::vector<Slot> slots{Slot{}};  // slot 0 stays null
  uint32_t freeHead = 0;
  uint32_t live = 0;
};

Table& TheTable() {
  static Table table;
  return table;
}

}  // namespace

HandleId HandleTable::Allocate(HandleTarget* target) {
  Table& t = TheTable();
  uint32_t index;
  if (t.freeHead != 0) {
    index = t.freeHead;
    t.freeHead = t.slots[index].nextFree;
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.push_back({});
    // Growing the vector may move its storage, so the pointer and size that Resolve reads must be
    // renewed; reusing a slot moves nothing.
    detail::g_handleSlots = {t.slots.data(), static_cast<uint32_t>(t.slots.size())};
  }
  Slot& s = t.slots[index];
  s.target = target;
  s.nextFree = 0;
  ++t.live;
  return {index, s.generation};
}

void HandleTable::Release(HandleId id) {
  Table& t = TheTable();
  if (id.index == 0 || id.index >= t.slots.size()) return;
  Slot& s = t.slots[id.index];
  if (s.generation != id.generation || s.target == nullptr) return;
  s.target = nullptr;
  // Old handles to this slot stop matching from here on; the count wraps past 0 to 1.
  ++s.generation;
  if (s.generation == 0) s.generation = 1;
  s.nextFree = t.freeHead;
  t.freeHead = id.index;
  --t.live;
}

uint32_t HandleTable::LiveCount() { return TheTable().live; }

}  // namespace engine
