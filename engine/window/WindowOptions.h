#pragma once
// How `RunWindow` opens and runs the desktop window.

#include <filesystem>
#include <functional>
#include <string>

#include "engine/window/SceneRenderer.h"

namespace engine {

class PacedClock;
class PointerTouchSource;
class WindowSession;

struct WindowOptions {
  std::string title = "Boxing";
  // The window's size in points; 0 takes the engine's screen size (the runner's --screen), scaled
  // down to fit the desktop. Resizing the window later changes the screen size the game reads.
  int width = 0;
  int height = 0;
  // Position on the desktop; negative centres the window.
  int x = -1;
  int y = -1;
  bool resizable = true;

  // The clock the engine was made with, when it is a PacedClock (EngineOptions{clock}): restarted
  // after a pause, so the first frame after it is not one long step. Not owned; may be null.
  PacedClock* clock = nullptr;

  // Where the mouse goes. Null: the window installs its own touch source (mouse and touch-screen
  // fingers) when the engine's input has none, feeds the mouse to the input's source when that is
  // a PointerTouchSource (an autopilot's), and leaves any other source alone (a replay). Set it to
  // put the mouse into a pointer that the input reads through something else (a recorder).
  PointerTouchSource* mouse = nullptr;

  // The labels' font (a TrueType file); empty: DejaVu Sans where installed, else ImGui's own font.
  std::filesystem::path fontPath;

  // Saves one screenshot (PNG) of the first frame drawn at or after that many seconds of the
  // window's running time (wall clock from the first frame); an empty path takes none.
  std::filesystem::path screenshotPath;
  double screenshotAfterSeconds = 0.0;
  // Above 0: the window quits by itself after that many seconds (after the screenshot).
  double quitAfterSeconds = 0.0;

  bool showFrameTimes = false;  // the F1 panel, at start
  SceneLighting lighting;

  // Called on the window's thread once the window is open, before the first frame, and after every
  // frame is shown: tests and an autopilot read the engine and drive the pointer here.
  std::function<void(WindowSession&)> onStart;
  std::function<void(WindowSession&)> onFrame;
};

}  // namespace engine
