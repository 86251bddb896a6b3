/*
 * Installs the engine services a run uses and takes a run's own hooks out again.
 * InstallRunServices has to come first: RunHooks::SetTouchSource uses the Input service without a
 * null check. StartLevelFromProgress picks the opening scene and needs the scene source added
 * before it asks HasScene.
 */
#include "app/RunServices.h"

#include "engine/analytics/Analytics.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/physics/components/Physics.h"
#include "engine/ui/UiSystem.h"
#include "game/LevelManager.h"

namespace app {

void InstallRunServices(engine::Engine& engine, const RunServicesOptions& options) {
  engine::ApplicationOptions appOptions;
  appOptions.dataFolder = options.dataFolder;
  appOptions.seed = options.seed;
  engine::Application::Install(engine, appOptions);

  engine::UiSystem::Install(engine);  // installs Input before itself
  // Has to follow the UI install, which provides the Input used here.
  engine.Service<engine::Input>()->SetScreenSize(options.screenWidth, options.screenHeight);
  engine::Physics::Install(engine);
  // A level's arena needs no finer grid: agents land on their spots exactly whatever the cell size.
  engine::NavMeshBuildSettings nav;
  nav.cellSize = 0.15f;
  engine::NavigationSystem::Install(engine, nav);

  engine::AnalyticsOptions analytics;
  analytics.dataFolder = options.dataFolder.string();
  analytics.runId = "seed-" + std::to_string(options.seed);
  engine.InstallService(std::make_unique<engine::Analytics>(analytics));
}

// The engine must still be alive here, since engine_ is a reference. A touch source set by someone
// else is left in place.
RunHooks::~RunHooks() {
  for (int id : listeners_) engine_.Scenes().RemoveLoadListener(id);
  if (sourceSet_) {
    if (engine::Input* input = engine_.Service<engine::Input>()) input->SetSource(nullptr);
  }
}

void RunHooks::SetTouchSource(engine::TouchSource& source) {
  // Input is handed the address, so the source has to outlive these hooks.
  engine_.Service<engine::Input>()->SetSource(&source);
  sourceSet_ = true;
}

void RunHooks::OnSceneLoad(std::function<void(const engine::SceneInfo&, bool, const std::string&)> listener) {
  listeners_.push_back(engine_.Scenes().AddLoadListener(std::move(listener)));
}

std::string StartLevelFromProgress(engine::Engine& engine) {
  const int level = LevelManager::ReadStoredLevel(LevelManager::kSceneLevelKey);
  // A stored level of 3 gives Level3.
  const std::string name = "Level" + std::to_string(level);
  return engine.Scenes().HasScene(name) ? name : std::string("Level1");
}

}  // namespace app
