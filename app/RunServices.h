#pragma once
// Everything a run of the game needs installed in its engine: application (settings, random),
// input and UI, navigation, analytics, and the scenes on disk.

#include <filesystem>
#include <string>

#include "app/RunnerOptions.h"

namespace engine {
class Engine;
}

namespace app {

struct RunServicesOptions {
  std::filesystem::path dataFolder;  // empty: in memory
  uint64_t seed = 1;
  int screenWidth = 1080;
  int screenHeight = 2400;
  std::filesystem::path assetsFolder;  // empty: the project's assets/
};

void InstallRunServices(engine::Engine& engine, const RunServicesOptions& options);

// The level scene the stored progress names: "Level" and the stored scene level, Level1 on a fresh
// data folder or when no such scene exists.
std::string StartLevelFromProgress(engine::Engine& engine);

}  // namespace app
