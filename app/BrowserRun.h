#pragma once
// The game in a browser: a window run whose frames the page's animation frames call
// (emscripten_set_main_loop), with the run kept on the heap because main returns to the browser
// before the first frame. Only built for the web; a headless run there (the autopilot under Node)
// loops as on the desktop.

#include "app/RunOptions.h"

namespace app {

// Starts the run and hands its frames to the browser. Returns an exit status only when the run
// could not start; otherwise it does not return (the frames go on after main).
int RunInBrowser(const RunOptions& options);

}  // namespace app
