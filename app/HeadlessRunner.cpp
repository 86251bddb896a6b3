/*
 * Builds the engine, installs its services and scene source, then hands it to one of three ways of
 * running: a window, an autoplay or replay run, or a plain loop of fixed frames. Checking files
 * returns before an engine exists. The clock must be chosen before the engine is constructed, and
 * the services must be in place before a start level is read from the stored progress.
 */
#include "app/HeadlessRunner.h"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <memory>

#include "app/AutoplayRun.h"
#include "app/Autopilot.h"
#include "app/CheckCommand.h"
#include "app/RunServices.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/PointerTouchSource.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneFileSource.h"
#include "engine/settings/DataFolder.h"
#include "engine/window/PacedClock.h"
#include "engine/window/WindowOptions.h"
#include "engine/window/WindowRunner.h"

namespace app {
namespace {

int RunInWindow(engine::Engine& engine, const RunnerOptions& options, engine::PacedClock* paced) {
  const std::string scene = options.scene.empty() ? StartLevelFromProgress(engine) : options.scene;
  // The mouse is the first finger; with --autoplay the autopilot moves that same pointer.
  engine::PointerTouchSource pointer;
  Autopilot autopilot(engine);
  // Declared after the pointer and autopilot, so its destructor unhooks them from the engine
  // before they go.
  RunHooks hooks(engine);
  if (options.autoplay) {
    pointer.SetDriver([&autopilot](uint64_t frame, engine::PointerTouchSource& p) { autopilot.Drive(frame, p); });
    // The autopilot remembers taps and enemies per scene; without this reset it would not tap
    // start again in the next level.
    hooks.OnSceneLoad([&autopilot](const engine::SceneInfo&, bool, const std::string&) { autopilot.SceneChanged(); });
  }
  hooks.SetTouchSource(pointer);
  if (!engine.Scenes().LoadNow(engine, scene, engine::SceneLoadMode::Replace)) return 1;
  engine::WindowOptions window;
  window.clock = paced;
  window.mouse = &pointer;
  if (options.seconds) window.quitAfterSeconds = *options.seconds;
  window.screenshotPath = options.screenshot;
  window.screenshotAfterSeconds = options.screenshotAfter;
  return engine::RunWindow(engine, window);
}

}  // namespace

int Run(const RunnerOptions& options) {
  if (options.check) return RunCheck(options.checkPaths, std::cout);

  // A window paces the same frames by the clock; headless, every frame is 1/60 s.
  engine::EngineOptions engineOptions;
  engine::PacedClock* paced = nullptr;
  if (options.window) {
    auto clock = std::make_unique<engine::PacedClock>();
    // The engine options take ownership of the clock, so this raw pointer is kept for the window
    // loop and stays usable only as long as the engine holds the clock.
    paced = clock.get();
    engineOptions.clock = std::move(clock);
  }
  engine::Engine engine(std::move(engineOptions));
  RunServicesOptions services;
  services.dataFolder = options.dataDir.empty() ? engine::DefaultDataFolder() : options.dataDir;
  services.seed = options.seed;
  services.screenWidth = options.screenWidth;
  services.screenHeight = options.screenHeight;
  InstallRunServices(engine, services);
  engine::SceneFileSource sceneFiles(BOXING_SOURCE_DIR "/assets");
  engine.Scenes().AddSource(sceneFiles);

  // Tested first, so --window with --autoplay is played in the window and not by RunAutoplay.
  if (options.window) return RunInWindow(engine, options, paced);
  if (options.autoplay || !options.replay.empty()) return RunAutoplay(engine, options);

  const std::string scene = options.scene.empty() ? StartLevelFromProgress(engine) : options.scene;
  std::printf("scene loaded: %s\n", scene.c_str());
  if (!engine.Scenes().LoadNow(engine, scene, engine::SceneLoadMode::Replace)) return 1;

  // The default of 600 frames is 10 seconds of game time. When both options are given, --seconds
  // overrides --frames, being applied last.
  int frames = 600;
  if (options.frames) frames = *options.frames;
  // Rounds up to whole frames: 0.01 s is 0.6 frames and runs 1. The tiny subtraction keeps a
  // product that lands just above a whole number from costing an extra frame.
  if (options.seconds) frames = static_cast<int>(std::ceil(*options.seconds * 60.0 - 1e-9));
  for (int i = 0; i < frames && !engine.QuitRequested(); ++i) engine.RunFrame();
  engine.NotifyQuit();
  std::printf("ran %d frames, %.3f s of game time\n", static_cast<int>(engine.GetTime().FrameCount()),
              engine.GetTime().GameTime());
  return 0;
}

}  // namespace app
