#include "app/HeadlessRunner.h"

#include <cmath>
#include <cstdio>
#include <iostream>

#include "app/AutoplayRun.h"
#include "app/CheckCommand.h"
#include "app/RunServices.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneFileSource.h"
#include "engine/settings/DataFolder.h"

namespace app {

int Run(const RunnerOptions& options) {
  if (options.check) return RunCheck(options.checkPaths, std::cout);
  if (options.window) {
    std::fputs("boxing: --window is not available yet\n", stderr);
    return 2;
  }

  engine::Engine engine;
  RunServicesOptions services;
  services.dataFolder = options.dataDir.empty() ? engine::DefaultDataFolder() : options.dataDir;
  services.seed = options.seed;
  services.screenWidth = options.screenWidth;
  services.screenHeight = options.screenHeight;
  InstallRunServices(engine, services);
  engine::SceneFileSource sceneFiles(BOXING_SOURCE_DIR "/assets");
  engine.Scenes().AddSource(sceneFiles);

  if (options.autoplay || !options.replay.empty()) return RunAutoplay(engine, options);

  const std::string scene = options.scene.empty() ? StartLevelFromProgress(engine) : options.scene;
  std::printf("scene loaded: %s\n", scene.c_str());
  if (!engine.Scenes().LoadNow(engine, scene, engine::SceneLoadMode::Replace)) return 1;

  int frames = 600;
  if (options.frames) frames = *options.frames;
  if (options.seconds) frames = static_cast<int>(std::ceil(*options.seconds * 60.0 - 1e-9));
  for (int i = 0; i < frames && !engine.QuitRequested(); ++i) engine.RunFrame();
  engine.NotifyQuit();
  std::printf("ran %d frames, %.3f s of game time\n", static_cast<int>(engine.GetTime().FrameCount()),
              engine.GetTime().GameTime());
  return 0;
}

}  // namespace app
