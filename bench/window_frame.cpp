// What a window frame of Level1 costs to draw at a phone's 1080x2400, while the autopilot plays:
// the scene pass, the UI pass and the whole frame, averaged over the frames after the enemies start
// moving. Needs an X display as large as the window (the window shrinks to fit a smaller desktop):
//
//   Xvfb :7 -screen 0 1300x2700x24 & DISPLAY=:7 build/default/bench/bench_window_frame
//
// Without a display the benchmark reports an error and measures nothing.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "app/Autopilot.h"
#include "app/RunServices.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/PointerTouchSource.h"
#include "engine/log/Log.h"
#include "engine/scene/SceneFileSource.h"
#include "engine/window/PacedClock.h"
#include "engine/window/WindowRunner.h"
#include "engine/window/WindowSession.h"

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 2400;
constexpr int kSkippedFrames = 60;  // the start panel and the first uploads
constexpr int kMeasuredFrames = 240;

struct Sample {
  double scene = 0.0;
  double ui = 0.0;
  double frame = 0.0;
  double present = 0.0;  // the swap, where a software renderer finishes the frame's drawing
};

std::vector<Sample> PlayLevel1InAWindow(int samples, bool shadows, std::string& error) {
  engine::Log::SetConsoleEnabled(false);
  auto paced = std::make_unique<engine::PacedClock>(engine::PacedClock::kNominalDelta);
  engine::PacedClock* clock = paced.get();
  engine::EngineOptions eo;
  eo.clock = std::move(paced);
  engine::Engine engine(std::move(eo));
  app::InstallRunServices(engine, {.screenWidth = kWidth, .screenHeight = kHeight});
  engine::SceneFileSource files{BOXING_SOURCE_DIR "/assets"};
  engine.Scenes().AddSource(files);
  engine::PointerTouchSource pointer;
  engine.Service<engine::Input>()->SetSource(&pointer);
  app::Autopilot autopilot(engine);
  pointer.SetDriver([&](uint64_t f, engine::PointerTouchSource& p) { autopilot.Drive(f, p); });
  autopilot.SceneChanged();
  engine.Scenes().LoadNow(engine, "Level1", engine::SceneLoadMode::Replace);

  std::vector<Sample> taken;
  taken.reserve(kMeasuredFrames);
  engine::WindowOptions options;
  options.title = "window frame benchmark";
  options.width = kWidth;
  options.height = kHeight;
  options.x = 0;
  options.y = 0;
  options.resizable = false;
  options.clock = clock;
  options.mouse = &pointer;
  options.lighting.samples = samples;
  options.lighting.shadows = shadows;
  options.onFrame = [&](engine::WindowSession& s) {
    if (s.Frames() <= kSkippedFrames) return;
    const engine::FrameTimings& t = s.Timings();
    double frame = 0.0;
    for (int p = 0; p < engine::FrameTimings::kPhaseCount; ++p) frame += t.Last(static_cast<engine::FramePhase>(p));
    taken.push_back({t.Last(engine::FramePhase::DrawScene), t.Last(engine::FramePhase::DrawUi), frame,
                     t.Last(engine::FramePhase::Present)});
    if (static_cast<int>(taken.size()) >= kMeasuredFrames) s.RequestQuit();
  };
  engine::WindowSession session(engine, std::move(options));
  if (!session.Open(error)) return {};
  int w = 0, h = 0;
  session.Window().DrawableSize(w, h);
  if (w != kWidth || h != kHeight) {
    error = "the display is too small for a 1080x2400 window (got " + std::to_string(w) + "x" + std::to_string(h) + ")";
    return {};
  }
  session.Run();
  engine::Log::SetConsoleEnabled(true);
  return taken;
}

void BM_Level1WindowFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no X display (DISPLAY is not set)");
    return;
  }
  std::string error;
  // Multisampling and shadows as the arguments say (the window's defaults: 4 and on).
  const std::vector<Sample> samples = PlayLevel1InAWindow(static_cast<int>(state.range(0)), state.range(1) != 0, error);
  if (samples.empty()) {
    state.SkipWithError(error.empty() ? "no frames" : error.c_str());
    return;
  }
  Sample sum;
  for (const Sample& s : samples) {
    sum.scene += s.scene;
    sum.ui += s.ui;
    sum.frame += s.frame;
    sum.present += s.present;
  }
  const double n = static_cast<double>(samples.size());
  size_t i = 0;
  for (auto _ : state) {
    const Sample& s = samples[i++ % samples.size()];
    state.SetIterationTime(s.scene + s.ui);
  }
  state.counters["scene ms"] = 1000.0 * sum.scene / n;
  state.counters["ui ms"] = 1000.0 * sum.ui / n;
  state.counters["present ms"] = 1000.0 * sum.present / n;
  state.counters["frame ms"] = 1000.0 * sum.frame / n;
}
BENCHMARK(BM_Level1WindowFrame)
    ->ArgNames({"samples", "shadows"})
    ->Args({4, 1})
    ->Args({1, 1})
    ->Args({4, 0})
    ->Args({1, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kMeasuredFrames);

}  // namespace

BENCHMARK_MAIN();
