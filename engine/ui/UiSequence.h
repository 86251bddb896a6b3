#pragma once
// Creation order of UI roots (canvases, world-space elements), so that draw order repeats from run
// to run whatever order they were enabled in.

#include <cstdint>

namespace engine {

uint64_t NextUiSequence();

}  // namespace engine
