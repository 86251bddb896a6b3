#pragma once
// Everything a run of the game needs installed in its engine: application (settings, random),
// input and UI, navigation, analytics, and the scenes on disk.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>


namespace engine {
class Engine;
class TouchSource;
struct SceneInfo;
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

// What a run hooks into the engine from its own stack frame (a touch source, a scene-load listener)
// is taken out again when the run returns, so the engine never keeps a pointer into a finished frame.
class RunHooks {
 public:
  explicit RunHooks(engine::Engine& engine) : engine_(engine) {}
  ~RunHooks();
  RunHooks(const RunHooks&) = delete;
  RunHooks& operator=(const RunHooks&) = delete;

  void SetTouchSource(engine::TouchSource& source);
  void OnSceneLoad(std::function<void(const engine::SceneInfo&, bool, const std::string&)> listener);

 private:
  engine::Engine& engine_;
  bool sourceSet_ = false;
  std::vector<int> listeners_;
};

// The level scene the stored progress names: "Level" and the stored scene level, Level1 on a fresh
// data folder or when no such scene exists.
std::string StartLevelFromProgress(engine::Engine& engine);

}  // namespace app
