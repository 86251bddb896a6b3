/*
 * Reads the size the page gives its stage element and resizes the SDL window only when the two
 * differ; without Emscripten both functions are stubs.
 */
#include "engine/window/BrowserCanvas.h"

#ifdef __EMSCRIPTEN__
#include <SDL.h>
#include <emscripten/html5.h>

#include <cmath>

namespace engine {

bool BrowserStageSize(int& width, int& height) {
  double w = 0.0;
  double h = 0.0;
  if (emscripten_get_element_css_size("#stage", &w, &h) != EMSCRIPTEN_RESULT_SUCCESS) return false;
  // Element sizes can be fractional, so they are rounded: 412.6 by 0.3 becomes 413 by 0, which
  // counts as no size.
  width = static_cast<int>(std::lround(w));
  height = static_cast<int>(std::lround(h));
  return width > 0 && height > 0;
}

void FitWindowToStage(SDL_Window* window) {
  int w = 0;
  int h = 0;
  if (!window || !BrowserStageSize(w, h)) return;
  int current = 0;
  int currentHeight = 0;
  SDL_GetWindowSize(window, &current, &currentHeight);
  if (current != w || currentHeight != h) SDL_SetWindowSize(window, w, h);
}

}  // namespace engine

#else

namespace engine {

bool BrowserStageSize(int&, int&) { return false; }
void FitWindowToStage(SDL_Window*) {}

}  // namespace engine

#endif
