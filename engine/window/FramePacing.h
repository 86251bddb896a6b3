#pragma once
// How the window paces its frames, from the engine's settings: a vsync count above 0 waits for that
// many vertical blanks; otherwise a target frame rate above 0 sleeps out the rest of each frame;
// otherwise (-1, the default) the window waits for vsync where the display has it and runs as fast
// as it can where it has not (a virtual display).

namespace engine {

struct FramePacing {
  int swapInterval = 0;           // for the GL swap: 0 none, n every n-th vertical blank
  double minFrameSeconds = 0.0;   // the loop sleeps until a frame has lasted this long
};

FramePacing ChooseFramePacing(int targetFrameRate, int vsyncCount, bool vsyncAvailable);

// In a browser every frame is an animation frame (the display's rate, 60 Hz taken as usual): a
// vsync count keeps every n-th, a target rate below 60 the nearest every n-th, anything else every
// one. A swap interval of 0 would leave the page's frames unpaced, and sleeping would stall it.
FramePacing ChooseBrowserFramePacing(int targetFrameRate, int vsyncCount);

// Seconds left to wait for a frame that began at `frameStart` to last `pacing.minFrameSeconds`.
double FrameWaitSeconds(const FramePacing& pacing, double frameStart, double now);

}  // namespace engine
