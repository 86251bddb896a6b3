#pragma once
// In a browser the window is the page's canvas, inside an element the page sizes to the viewport
// (web/index.html: "#stage", portrait on a wide screen). The canvas follows that element, and its
// pixels are the element's size times the device pixel ratio (SDL's high-DPI window). Outside a
// browser these do nothing.

struct SDL_Window;

namespace engine {

// The stage's size in CSS pixels; false outside a browser or when the page has no stage.
bool BrowserStageSize(int& width, int& height);

// Gives the window the stage's size when the two differ (the viewport turned or was resized).
void FitWindowToStage(SDL_Window* window);

}  // namespace engine
