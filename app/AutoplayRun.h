#pragma once

#include "app/RunnerOptions.h"

namespace engine {
class Engine;
}

namespace app {

// Plays levels headless with the autopilot (or a recording) and reports the level flow, line by
// line, on standard output. Returns the exit code: 0 once the last level's collect has loaded the
// next scene, non-zero with a message when a level times out or a scene fails to load.
int RunAutoplay(engine::Engine& engine, const RunnerOptions& options);

}  // namespace app
