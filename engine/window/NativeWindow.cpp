#include "engine/window/NativeWindow.h"

// Kept apart: the window-manager header brings in Xlib and its macros.
#include <SDL.h>
#include <SDL_syswm.h>

namespace engine {

uint64_t X11WindowId(SDL_Window* window) {
  if (!window) return 0;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info)) return 0;
#if defined(SDL_VIDEO_DRIVER_X11)
  if (info.subsystem == SDL_SYSWM_X11) return static_cast<uint64_t>(info.info.x11.window);
#endif
  return 0;
}

}  // namespace engine
