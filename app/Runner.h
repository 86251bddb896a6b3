#pragma once
// One run of the game as the options say, headless or in a window, with the autopilot, a person or
// a recording playing, recorded or not. Every flag means the same in every mode; the run prints its
// level flow (RunMonitor) and returns the process exit status.

#include <functional>

#include "app/RunOptions.h"

namespace engine {
class WindowSession;
}

namespace app {

// What tests hook into a run.
struct RunExtras {
  // Window runs: called after every window frame, before the run's own checks.
  std::function<void(engine::WindowSession&)> onWindowFrame;
};

// 0 done, 1 a run that failed (a scene, the window, a write), 2 bad options or files (said before
// the run), 3 levels not played in time.
int Run(const RunOptions& options, const RunExtras& extras = {});

}  // namespace app
