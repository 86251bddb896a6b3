#pragma once
// How `RunWindow` opens and runs the desktop window.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "engine/window/SceneRenderer.h"

namespace engine {

class AssetDatabase;
class PacedClock;
class PointerTouchSource;
class WindowTouchSource;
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

  // Where the window's touches go: the mouse as touch 0 and a touch screen's fingers after it. The
  // caller hands the source to the input itself or through something else (a recorder); an
  // autopilot may drive its mouse. Null: the window installs its own source when the engine's input
  // has none, and leaves any other source alone (a replay).
  WindowTouchSource* touches = nullptr;
  // Only the mouse, into a pointer the caller owns (touches must be null); fingers are then left out.
  PointerTouchSource* mouse = nullptr;

  // With no display SDL can fall back to an invisible offscreen window; that is refused unless
  // chosen here or by naming the driver in SDL_VIDEODRIVER.
  bool allowOffscreen = false;

  // The labels' font (a TrueType file); empty: DejaVu Sans where installed, else ImGui's own font.
  std::filesystem::path fontPath;

  // Saves one screenshot (PNG) of the first frame drawn at or after that many seconds of the
  // window's running time (wall clock from the first frame); an empty path takes none.
  std::filesystem::path screenshotPath;
  double screenshotAfterSeconds = 0.0;
  // Above 0: the window quits by itself after that many seconds (after the screenshot).
  double quitAfterSeconds = 0.0;

  bool showFrameTimes = false;  // the F1 panel, at start
  // The database the scenes read their data assets through, which F5 reads afresh; null: the
  // process-wide one. Not owned.
  AssetDatabase* assets = nullptr;
  // A file saved under this folder (or its subfolders) reloads the scene as F5 does; empty: the
  // assets' folder (the database's root). Off when reloadOnSave is false.
  std::filesystem::path watchFolder;
  bool reloadOnSave = true;
  // F6 simulates an absence of this long: focus lost, the wall clock moved on, focus back.
  std::chrono::minutes simulatedAbsence{120};
  SceneLighting lighting;

  // Called on the window's thread once the window is open, before the first frame, and after every
  // frame is shown: tests and an autopilot read the engine and drive the pointer here.
  std::function<void(WindowSession&)> onStart;
  std::function<void(WindowSession&)> onFrame;
};

}  // namespace engine
