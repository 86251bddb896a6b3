// A level played by the autopilot headless: game seconds simulated per wall second, and the cost of
// one frame of Level2 while its enemies fight at their spots.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "app/Autopilot.h"
#include "app/RunServices.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/PointerTouchSource.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneFileSource.h"
#include "game/UIManager.h"

namespace {

struct Session {
  engine::Engine engine;
  engine::SceneFileSource files{BOXING_SOURCE_DIR "/assets"};
  engine::PointerTouchSource pointer;
  app::Autopilot autopilot{engine};
  int loads = 0;

  explicit Session(const std::string& scene) {
    engine::Log::SetConsoleEnabled(false);
    app::InstallRunServices(engine, {});
    engine.Scenes().AddSource(files);
    engine.Service<engine::Input>()->SetSource(&pointer);
    pointer.SetDriver([this](uint64_t f, engine::PointerTouchSource& p) { autopilot.Drive(f, p); });
    engine.Scenes().AddLoadListener([this](const engine::SceneInfo&, bool, const std::string&) {
      ++loads;
      autopilot.SceneChanged();
    });
    engine.Scenes().LoadNow(engine, scene, engine::SceneLoadMode::Replace);
  }
};

void BM_AutopilotLevel1(benchmark::State& state) {
  double gameSeconds = 0.0;
  double wallSeconds = 0.0;
  for (auto _ : state) {
    Session s("Level1");
    const auto start = std::chrono::steady_clock::now();
    while (s.loads < 2 && s.engine.GetTime().GameTime() < 300.0) s.engine.RunFrame();
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    gameSeconds += s.engine.GetTime().GameTime();
  }
  state.counters["game s per wall s"] = gameSeconds / wallSeconds;
}
BENCHMARK(BM_AutopilotLevel1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Level2FightFrame(benchmark::State& state) {
  Session s("Level2");
  // Play until the first death: by then three enemies stand at their spots and are punched.
  while (UIManager::Instance() && UIManager::Instance()->enemyDiedCounter == 0 && s.engine.GetTime().GameTime() < 60.0)
    s.engine.RunFrame();
  for (auto _ : state) s.engine.RunFrame();
}
BENCHMARK(BM_Level2FightFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
