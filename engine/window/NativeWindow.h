#pragma once
// The platform's handle of an SDL window, for tools that drive it from outside (xdotool in tests).

#include <cstdint>

struct SDL_Window;

namespace engine {

// The X11 window id, or 0 when the window is not on X11.
uint64_t X11WindowId(SDL_Window* window);

}  // namespace engine
