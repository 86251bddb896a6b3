#include <cstddef>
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

struct FreeNode {
  FreeNode* next;
};

FreeNode*& FreeList(std::size_t cls) {
  static FreeNode* lists[kClasses] = {};
  return lists[cls];
}

std::size_t ClassOf(std::size_t size) { return (size + kGranule - 1) / kGranule - 1; }

}  // namespace

void* AllocateRoutineFrame(std::size_t size) {
  const std::size_t cls = ClassOf(size);
  if (cls >= kClasses) return ::operator new(size);
  FreeNode*& head = FreeList(cls);
  if (head) {
    FreeNode* n = head;
    head = n->next;
    return n;
  }
  return ::operator new((cls + 1) * kGranule);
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

}  // namespace engine
