// A level played by the autopilot headless: game seconds simulated per wall second and the heap
// allocations of its steady frames, the cost of one frame of Level2 while its enemies fight at
// their spots, the UI's passes of such a frame, and what a scene load and the first frame after it
// cost.

#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"

#include <chrono>
#include <string>

#include "app/Autopilot.h"
#include "app/RunServices.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/PointerTouchSource.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneFileSource.h"
#include "engine/ui/UiSystem.h"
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

// Level1 from its load to the load of the next level. A steady frame is one that neither loads a
// scene nor follows a load (the first-frame hooks of a new scene run then).
void BM_AutopilotLevel1(benchmark::State& state) {
  double gameSeconds = 0.0;
  double wallSeconds = 0.0;
  long long steadyAllocations = 0;
  long long steadyFrames = 0;
  long long worstFrame = 0;
  for (auto _ : state) {
    Session s("Level1");
    const auto start = std::chrono::steady_clock::now();
    int loadsBefore = s.loads;
    bool afterLoad = true;
    while (s.loads < 2 && s.engine.GetTime().GameTime() < 300.0) {
      const long long before = g_allocations.load(std::memory_order_relaxed);
      s.engine.RunFrame();
      const long long made = g_allocations.load(std::memory_order_relaxed) - before;
      const bool loaded = s.loads != loadsBefore;
      loadsBefore = s.loads;
      if (!loaded && !afterLoad) {
        steadyAllocations += made;
        ++steadyFrames;
        if (made > worstFrame) worstFrame = made;
      }
      afterLoad = loaded;
    }
    wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    gameSeconds += s.engine.GetTime().GameTime();
  }
  state.counters["game s per wall s"] = gameSeconds / wallSeconds;
  state.counters["allocs/steady frame"] =
      steadyFrames > 0 ? static_cast<double>(steadyAllocations) / static_cast<double>(steadyFrames) : 0.0;
  state.counters["worst steady frame allocs"] = static_cast<double>(worstFrame);
}
BENCHMARK(BM_AutopilotLevel1)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Level2FightFrame(benchmark::State& state) {
  Session s("Level2");
  // Play until the first death: by then three enemies stand at their spots and are punched.
  while (UIManager::Instance() && UIManager::Instance()->enemyDiedCounter == 0 && s.engine.GetTime().GameTime() < 60.0)
    s.engine.RunFrame();
  const int loadsBefore = s.loads;
  const long long before = g_allocations.load();
  for (auto _ : state) s.engine.RunFrame();
  state.counters["allocs/frame"] = static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
  if (s.loads != loadsBefore) state.SkipWithError("the level ended inside the measured frames: fewer iterations");
}
// A fixed count of frames, all inside the fight: past it the run loads the next levels, and their
// loads would be counted as the fight's.
BENCHMARK(BM_Level2FightFrame)->Unit(benchmark::kMicrosecond)->Iterations(250)->Repetitions(5);

// The UI's two passes of a Level2 frame while its enemies fight (health bars over them, the HUD):
// what the read-input and draw phases spend on laying the UI out and listing what it draws.
void BM_Level2UiPasses(benchmark::State& state) {
  Session s("Level2");
  while (UIManager::Instance() && UIManager::Instance()->enemyDiedCounter == 0 && s.engine.GetTime().GameTime() < 60.0)
    s.engine.RunFrame();
  engine::UiSystem& ui = *s.engine.Service<engine::UiSystem>();
  for (auto _ : state) {
    ui.Refresh();
    ui.Refresh();
  }
  state.counters["drawn items"] = static_cast<double>(ui.DrawList().size());
}
BENCHMARK(BM_Level2UiPasses)->Unit(benchmark::kMicrosecond);

// The levels alternate, as a run plays them: each iteration loads the other level.
const char* const kLevels[] = {"Level1", "Level2"};

void BM_LoadLevel(benchmark::State& state) {
  Session s("Level1");
  s.engine.RunFrames(2);
  int next = 1;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    s.engine.Scenes().LoadNow(s.engine, kLevels[next], engine::SceneLoadMode::Replace);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    s.engine.RunFrames(2);
    next = 1 - next;
  }
}
BENCHMARK(BM_LoadLevel)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

void BM_FirstFrameAfterLoad(benchmark::State& state) {
  Session s("Level1");
  s.engine.RunFrames(2);
  int next = 1;
  for (auto _ : state) {
    s.engine.Scenes().LoadNow(s.engine, kLevels[next], engine::SceneLoadMode::Replace);
    const auto start = std::chrono::steady_clock::now();
    s.engine.RunFrame();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    s.engine.RunFrame();
    next = 1 - next;
  }
}
BENCHMARK(BM_FirstFrameAfterLoad)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
