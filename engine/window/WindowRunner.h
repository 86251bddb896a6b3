#pragma once
// Play in a desktop window: the same engine and the same frames as headless, paced by the clock,
// drawn with OpenGL and Dear ImGui, with the mouse as the first finger. Give the engine a PacedClock
// (EngineOptions{clock}) and pass it in the options so that game time follows the wall clock;
// with the headless clock every frame is 1/60 s of game time however long it really took.

#include "engine/window/WindowOptions.h"

namespace engine {

class Engine;

// Opens the window, runs until it is closed (or the engine or the options say to quit) and returns
// the process exit code: 0, or 1 when no window could be opened (the reason is logged).
int RunWindow(Engine& engine, const WindowOptions& options);

}  // namespace engine
