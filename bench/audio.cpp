// The mixer's cost per output block, and a level's frames while its sounds play, with the heap
// allocations of each steady-state frame counted (it should read 0).

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "app/Autopilot.h"
#include "app/RunServices.h"
#include "engine/app/Application.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/PointerTouchSource.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneFileSource.h"
#include "game/UIManager.h"

namespace {

// Voices of a looping 22050 Hz clip resampled to a 44100 Hz output, one SDL-sized block a call.
void BM_MixerBlock(benchmark::State& state) {
  engine::SampleData clip;
  clip.rate = 22050;
  for (int i = 0; i < 22050; ++i) clip.samples.push_back(0.1f * std::sin(0.05f * static_cast<float>(i)));
  engine::Mixer mixer(44100);
  const int voices = static_cast<int>(state.range(0));
  for (int v = 0; v < voices; ++v) {
    engine::MixerCommand c;
    c.kind = engine::MixerCommand::Play;
    c.voice = static_cast<uint16_t>(v);
    c.generation = 1;
    c.data = &clip;
    c.loop = true;
    mixer.Send(c);
  }
  std::vector<float> block(1024);
  for (auto _ : state) {
    mixer.Render(block.data(), static_cast<int>(block.size()));
    benchmark::DoNotOptimize(block.data());
  }
  state.counters["block ms of sound"] = 1024.0 / 44.1;
}
BENCHMARK(BM_MixerBlock)->Arg(1)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

struct Session {
  engine::Engine engine;
  engine::SceneFileSource files{BOXING_SOURCE_DIR "/assets"};
  engine::PointerTouchSource pointer;
  app::Autopilot autopilot{engine};

  explicit Session(bool sound) {
    engine::Log::SetConsoleEnabled(false);
    app::InstallRunServices(engine, {});
    engine.Scenes().AddSource(files);
    engine.Service<engine::Input>()->SetSource(&pointer);
    pointer.SetDriver([this](uint64_t f, engine::PointerTouchSource& p) { autopilot.Drive(f, p); });
    engine::CurrentSettings().SetInt("GAME_MUSIC_CONTROLLER", sound ? 0 : 1);
    engine::CurrentSettings().SetInt("GAME_SOUNDFX_CONTROLLER", sound ? 0 : 1);
    engine.Scenes().LoadNow(engine, "Level1", engine::SceneLoadMode::Replace);
  }
};

// Level1 after its first knock-out: music loops, punches and hits sound on pooled channels. With
// the argument 0 both switches are off: the same frames without sound, to compare.
void BM_Level1Frame(benchmark::State& state) {
  Session s(state.range(0) != 0);
  while (UIManager::Instance() && UIManager::Instance()->enemyDiedCounter == 0 && s.engine.GetTime().GameTime() < 60.0)
    s.engine.RunFrame();
  s.engine.RunFrames(120);  // the pool has grown to what plays at once
  const long long before = g_allocations.load();
  for (auto _ : state) s.engine.RunFrame();
  state.counters["allocations_per_frame"] =
      static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations());
  state.counters["voices"] = s.engine.Service<engine::AudioSystem>()->VoicesInUse();
}
BENCHMARK(BM_Level1Frame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
