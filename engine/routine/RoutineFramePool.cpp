#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "engine/routine/FrameRoutine.h"

namespace engine {

#if defined(__SANITIZE_ADDRESS__)
// Under the address sanitizer every frame goes to the heap, so a use after free is caught.
void* AllocateRoutineFrame(std::size_t size) { return ::operator new(size); }
void FreeRoutineFrame(void* p, std::size_t) { ::operator delete(p); }
#else
namespace {

// Size classes of 64 bytes up to 4 KiB; larger frames go to the heap directly. Main thread only.
constexpr std::size_t kGranule = 64;
constexpr std::size_t kClasses = 64;
// Frames of a class are made this many at a time, side by side, and never given back.
constexpr std::size_t kSlabBytes = 16 * 1024;

struct FreeNode {
  FreeNode* next;
};

FreeNode*& FreeList(std::size_t cls) {
  static FreeNode* lists[kClasses] = {};
  return lists[cls];
}

std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

void FillFreeList(std::size_t cls) {
  const std::size_t frameBytes = (cls + 1) * kGranule;
  const std::size_t count = frameBytes >= kSlabBytes ? 1 : kSlabBytes / frameBytes;
  // Aligned by hand to pairs of cache lines (fetched together): the counted operator new stays
  // the only way in.
  constexpr std::uintptr_t kAlign = 2 * kGranule;
  auto raw = reinterpret_cast<std::uintptr_t>(::operator new(count * frameBytes + kAlign));
  raw = (raw + kAlign - 1) & ~(kAlign - 1);
  FreeNode*& head = FreeList(cls);
  for (std::size_t i = count; i-- > 0;) {
    auto* n = reinterpret_cast<FreeNode*>(raw + i * frameBytes);
    n->next = head;
    head = n;
  }
}

}  // namespace

void* AllocateRoutineFrame(std::size_t size) {
  const std::size_t cls = ClassOf(size);
  if (cls >= kClasses) return ::operator new(size);
  FreeNode*& head = FreeList(cls);
  if (!head) FillFreeList(cls);
  FreeNode* n = head;
  head = n->next;
  return n;
}

void FreeRoutineFrame(void* p, std::size_t size) {
  const std::size_t cls = ClassOf(size);
  if (cls >= kClasses) {
    ::operator delete(p);
    return;
  }
  auto* n = static_cast<FreeNode*>(p);
  n->next = FreeList(cls);
  FreeList(cls) = n;
}
#endif

void ReserveRoutineFrames(FrameRoutine unstarted) { (void)unstarted; }

}  // namespace engine
