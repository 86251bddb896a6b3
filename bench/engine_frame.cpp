// One engine frame of many components and of many waiting routines, beside the plain loops they
// are measured against, with the heap allocations of each steady-state frame counted.

#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"

#include <atomic>
#include <coroutine>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/routine/FrameRoutine.h"

namespace {

// Two pairs of benchmarks, each running 10000 items: a frame of ticking components beside a loop
// of virtual calls, and a frame of suspended routines beside plain coroutine resumes. Every
// benchmark builds its items first, reads g_allocations, runs the timed loop and hands the earlier
// reading to ReportAllocations. The two engine benchmarks also run three untimed frames before
// that reading, so one-time setup is not charged to the measured frames.
constexpr int kCount = 10000;

struct Ticker final : engine::ComponentOf<Ticker> {
  int ticks = 0;
  void OnUpdate() override { ++ticks; }
};

// Needs `before` read after setup and must be called after the timed loop, when state.iterations()
// holds the final count to divide by.
void ReportAllocations(benchmark::State& state, long long before) {
  state.counters["allocs/frame"] =
      benchmark::Counter(static_cast<double>(g_allocations.load() - before) / static_cast<double>(state.iterations()));
}

void BM_FrameOfComponents(benchmark::State& state) {
  engine::Engine engine;
  for (int i = 0; i < kCount; ++i) engine.CreateObject("t").AddComponent<Ticker>();
  engine.RunFrames(3);  // warm: first-frame hooks done, buffers sized
  const long long before = g_allocations.load();
  for (auto _ : state) engine.RunFrame();
  ReportAllocations(state, before);
}
BENCHMARK(BM_FrameOfComponents);

// The floor a hook dispatch is measured against: a real indirect call per object. With a single
// implementation in sight the compiler would devirtualise and inline the call, so the objects are
// of two types, as a frame's components are of many.
struct Base {
  virtual ~Base() = default;
  virtual void Tick() = 0;
};
struct Counter final : Base {
  int ticks = 0;
  void Tick() override { ++ticks; }
};
struct Countdown final : Base {
  int left = 1 << 30;
  void Tick() override { --left; }
};

void BM_PlainVirtualLoop(benchmark::State& state) {
  std::vector<std::unique_ptr<Base>> objects;
  for (int i = 0; i < kCount; ++i) {
    if (i % 2 == 0) {
      objects.push_back(std::make_unique<Counter>());
    } else {
      objects.push_back(std::make_unique<Countdown>());
    }
  }
  const long long before = g_allocations.load();
  for (auto _ : state) {
    for (auto& o : objects) o->Tick();
    benchmark::ClobberMemory();
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_PlainVirtualLoop);

engine::FrameRoutine WaitForever() {
  for (;;) co_await engine::NextFrame{};
}

void BM_FrameOfWaitingRoutines(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  engine::Engine engine;
  // One component owns all the routines, so its own tick adds a single increment to each frame.
  auto& owner = engine.CreateObject("owner").AddComponent<Ticker>();
  for (int i = 0; i < kCount; ++i) owner.StartRoutine(WaitForever());
  engine.RunFrames(3);
  const long long before = g_allocations.load();
  for (auto _ : state) engine.RunFrame();
  ReportAllocations(state, before);
}
BENCHMARK(BM_FrameOfWaitingRoutines);

// The wait most game routines make: a number of seconds, here over in every frame, so each frame
// takes every routine off the heap, tests it and files it again.
engine::FrameRoutine WaitNoTimeForever() {
  for (;;) co_await engine::WaitSeconds{0.0};
}

void BM_FrameOfTimedRoutines(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  engine::Engine engine;
  auto& owner = engine.CreateObject("owner").AddComponent<Ticker>();
  for (int i = 0; i < kCount; ++i) owner.StartRoutine(WaitNoTimeForever());
  engine.RunFrames(3);
  const long long before = g_allocations.load();
  for (auto _ : state) engine.RunFrame();
  ReportAllocations(state, before);
}
BENCHMARK(BM_FrameOfTimedRoutines);

struct RawTask {
  struct promise_type {
    RawTask get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
    // The body does not start on creation; the first resume runs it up to the first co_await in
    // the loop.
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  // A plain handle with no destructor behind it: the temporary RawTask can go while the coroutine
  // frame lives on, and whoever copied the handle must destroy it.
  std::coroutine_handle<promise_type> handle;
};

RawTask RawLoop() {
  for (;;) co_await std::suspend_always{};
}

void BM_RawCoroutineHandles(benchmark::State& state) {
  std::vector<std::coroutine_handle<RawTask::promise_type>> handles;
  for (int i = 0; i < kCount; ++i) handles.push_back(RawLoop().handle);
  const long long before = g_allocations.load();
  for (auto _ : state) {
    for (auto h : handles) h.resume();
  }
  ReportAllocations(state, before);
  // The loops have no end, so the coroutines do not finish by themselves; destroying them at their
  // suspension point is what frees their frames.
  for (auto h : handles) h.destroy();
}
BENCHMARK(BM_RawCoroutineHandles);

}  // namespace

BENCHMARK_MAIN();
