/*
 * Hands out increasing numbers, starting at 1, from one process-wide counter.
 */
#include "engine/ui/UiSequence.h"

namespace engine {

uint64_t NextUiSequence() {
  static uint64_t next = 0;
  return ++next;
}

}  // namespace engine
