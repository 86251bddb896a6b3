#pragma once
// One run of the desktop window over an engine: opens the window, runs the engine's frames paced
// by the clock, draws the scene, the UI and the overlay, turns the mouse, touch fingers and keys
// into the engine's input, and closes again. RunWindow is the usual way in; tests and an autopilot
// get the session in WindowOptions' callbacks to read the state and drive the pointer.
//
// Keys: Esc pauses and resumes (no frames run while paused), F1 shows the frame-time panel, F5
// loads the running scene again from its source with every data asset read afresh (saving a file
// under the assets folder does the same, once the saves have settled), F6 simulates an absence
// (WindowOptions::simulatedAbsence) without waiting. Closing the window quits.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/SdlAudioOutput.h"
#include "engine/window/FramePacing.h"
#include "engine/window/FolderWatch.h"
#include "engine/window/FrameTimings.h"
#include "engine/window/GlWindow.h"
#include "engine/window/ImGuiOverlaySink.h"
#include "engine/window/SceneReloader.h"
#include "engine/window/SceneRenderer.h"
#include "engine/window/Screenshot.h"
#include "engine/window/UiRenderer.h"
#include "engine/window/WindowOptions.h"
#include "engine/window/WindowTouchSource.h"

union SDL_Event;

namespace engine {

class Engine;
class Input;
class PointerTouchSource;
class TouchSource;

class WindowSession {
 public:
  WindowSession(Engine& engine, WindowOptions options);
  ~WindowSession();
  WindowSession(const WindowSession&) = delete;
  WindowSession& operator=(const WindowSession&) = delete;

  // Opens the window and joins the engine (input source, overlay, frame probe). False with a
  // message when there is no display (SDL's offscreen fallback included, unless chosen) or no
  // OpenGL 3.3.
  bool Open(std::string& error);
  // Runs until the window is closed, the engine asks to quit or quitAfterSeconds has passed; the
  // engine gets its quit notification. Returns the exit code (0). The same as Begin, Step while it
  // returns true, then End.
  int Run();
  // The loop in pieces, for a host that calls each frame itself (a browser's animation frames):
  // Begin before the first frame (false when the window is not open), Step for one frame (false
  // once the run is over: closed, quit or timed out), End once after the last (the quit
  // notification, the window leaves the engine; the exit code).
  bool Begin();
  bool Step();
  int End();

  Engine& GetEngine() { return engine_; }
  const WindowOptions& Options() const { return options_; }

  // The pointer the mouse drives (see WindowOptions::touches and mouse): the mouse of the window's
  // touches, the one given, or the PointerTouchSource the engine's input already had. Null when the
  // input reads another kind of source (a replay), which the window leaves alone.
  PointerTouchSource* Mouse() const { return mouse_; }
  // The window's touches (mouse and fingers): the ones given or the window's own. Null when the
  // window only feeds a pointer or nothing.
  WindowTouchSource* Touches() { return touches_; }
  // Window points to engine pixels and back, as of the last frame.
  const WindowPixels& Pixels() const { return pixels_; }
  GlWindow& Window() { return window_; }
  // The X11 window id (0 elsewhere).
  uint64_t NativeWindowId() const;

  bool Paused() const { return paused_; }
  void SetPaused(bool paused);
  // The window went out of sight (minimised, a browser's page hidden) or came back: paused while
  // hidden, unless it was paused already.
  void SetHidden(bool hidden);
  bool FrameTimesShown() const { return showTimes_; }
  void ShowFrameTimes(bool show) { showTimes_ = show; }
  bool ReloadScene() { return reloader_->Reload(); }
  // What F6 does: the engine hears a focus loss, the wall clock moves on by the simulated absence,
  // and the engine hears the focus come back; no frame runs in between.
  void SimulateAbsence();
  const SceneReloader& Reloader() const { return *reloader_; }
  // The folder whose saves reload the scene; null when none is watched.
  const FolderWatch* Watch() const { return watch_.get(); }
  const FrameTimings& Timings() const { return timings_; }
  // How frames are paced now (from the engine's target frame rate and vsync count).
  const FramePacing& Pacing() const { return pacing_; }

  // Wall-clock seconds since the first frame began, and window frames shown (paused ones too).
  double Seconds() const;
  uint64_t Frames() const { return frames_; }

  void RequestQuit() { quit_ = true; }
  // Saves the next frame drawn as a PNG.
  void RequestScreenshot(std::filesystem::path path) { screenshotRequest_ = std::move(path); }
  // The screenshot of WindowOptions::screenshotPath has been attempted (saved or not).
  bool ScreenshotTaken() const { return screenshotTaken_; }
  // The last screenshot saved (empty before any) and its pixels.
  const std::filesystem::path& LastScreenshotPath() const { return lastScreenshot_; }
  const RgbaImage& LastScreenshot() const { return lastImage_; }

 private:
  void HandleEvent(const SDL_Event& e);
  void HandleKey(int key);
  void UpdateScreenSize();
  void UpdatePacing();
  void RunEngineFrame();
  void ReloadOnSave();
  void DrawFrame();
  void TakeScreenshot(const std::filesystem::path& path);
  void CancelTouches();
  void KeepProbeLast();
  void Detach();

  Engine& engine_;
  WindowOptions options_;
  GlWindow window_;
  SceneRenderer scene_;
  UiRenderer ui_;
  ImGuiOverlaySink overlaySink_;
  FrameTimings timings_;
  FrameProbe probe_;
  std::unique_ptr<SceneReloader> reloader_;
  std::unique_ptr<FolderWatch> watch_;
  std::vector<std::string> saved_;  // files saved since the last reload
  double reloadDue_ = -1.0;         // window seconds; below 0 when no save waits
  WindowTouchSource ownTouches_;
  WindowTouchSource* touches_ = nullptr;
  SdlAudioOutput sound_;
  Input* input_ = nullptr;
  PointerTouchSource* mouse_ = nullptr;
  bool ownSource_ = false;
  bool attached_ = false;
  WindowPixels pixels_;
  FramePacing pacing_;
  int pacingRate_ = 0;
  int pacingVsync_ = 0;
  bool pacingChosen_ = false;
  bool paused_ = false;
  bool pausedByHiding_ = false;
  bool showTimes_ = false;
  bool quit_ = false;
  bool screenshotTaken_ = false;
  double start_ = -1.0;
  uint64_t frames_ = 0;
  std::filesystem::path screenshotRequest_;
  std::filesystem::path lastScreenshot_;
  RgbaImage lastImage_;
};

}  // namespace engine
