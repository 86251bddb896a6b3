/*
 * Finds a game controller on demand and runs its rumble at full strength for the requested time.
 * The opened controller is kept between requests and replaced once it is detached.
 */
#include "engine/device/ControllerRumble.h"

#include <SDL.h>

namespace engine {

ControllerRumble::~ControllerRumble() {
  // The controller is closed before its subsystem shuts down, and only a start made here is
  // undone.
  if (controller_) SDL_GameControllerClose(controller_);
  if (subsystemStarted_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

_SDL_GameController* ControllerRumble::Controller() {
  if (controller_ && SDL_GameControllerGetAttached(controller_)) return controller_;
  if (controller_) {
    SDL_GameControllerClose(controller_);
    controller_ = nullptr;
  }
  if (!subsystemStarted_) {
    // SDL runs only under a window; starting it here would reach for devices in a headless run.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return nullptr;
    subsystemStarted_ = true;
  }
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    controller_ = SDL_GameControllerOpen(i);
    if (controller_) break;
  }
  // Null when no attached device opens, so the next request looks again.
  return controller_;
}

bool ControllerRumble::Vibrate(int milliseconds) {
  _SDL_GameController* controller = Controller();
  if (!controller || milliseconds <= 0) return false;
  return SDL_GameControllerRumble(controller, 0xFFFF, 0xFFFF, static_cast<Uint32>(milliseconds)) == 0;
}

}  // namespace engine
