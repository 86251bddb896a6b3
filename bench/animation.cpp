// Animators, skinning and particles over whole frames. The allocations counter reports heap
// allocations per frame in steady state (it should read 0).


#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/effects/ParticleEffect.h"
#include "engine/log/Log.h"
#include "engine/mesh/HumanoidBody.h"
#include "engine/mesh/SkinnedMesh.h"



namespace {

using namespace engine;

// Builds a two-state graph: the punch trigger enters Punch from any state, and Punch goes back to
// Idle by exit time, with no condition to meet. Both clips animate a node called Fist, so the
// object that carries the animator needs a child of that name.
AnimatorGraph GloveGraph() {
  AnimatorGraph g;
  g.parameters.push_back({"punch", AnimatorParameterType::Trigger});
  AnimatorState idle;
  idle.name = "Idle";
  idle.loop = true;
  idle.inlineClip.length = 1.0f;
  idle.inlineClip.tracks.push_back(
      {"Fist", ClipProperty::LocalPosition, {{0, {0, 0, 0}}, {0.5f, {0, 0.05f, 0}}, {1, {0, 0, 0}}}});
  AnimatorState punch;
  punch.name = "Punch";
  punch.speedParameter = "multiply";
  punch.inlineClip.length = 0.3f;
  punch.inlineClip.tracks.push_back(
      {"Fist", ClipProperty::LocalPosition, {{0, {0, 0, 0}}, {0.15f, {0, 0, 0.6f}}, {0.3f, {0, 0, 0}}}});
  punch.inlineClip.tracks.push_back(
      {"Fist", ClipProperty::LocalRotation, {{0, {0, 0, 0}}, {0.15f, {0, 0, 90}}, {0.3f, {0, 0, 0}}}});
  // The event sits at 0.15 s, the same time as the keys of full reach and full turn, halfway
  // through the 0.3 s clip.
  punch.inlineClip.events.push_back({0.15f, "Impact", {}});
  g.states = {idle, punch};
  AnimatorTransition in;
  in.anyState = true;
  in.to = "Punch";
  // Lets a new trigger restart Punch while Punch is the current state.
  in.canTransitionToSelf = true;
  in.duration = 0.05f;
  in.conditions.push_back({"punch", AnimatorConditionMode::If, 0});
  AnimatorTransition out;
  out.from = "Punch";
  out.to = "Idle";
  out.hasExitTime = true;
  out.duration = 0.1f;
  g.transitions = {in, out};
  return g;
}

// Runs perFrame and then one engine frame per iteration, and reports the mean number of heap
// allocations per frame. Callers build their scene before this call, so setup is neither timed nor
// counted.
void RunSteady(benchmark::State& state, Engine& engine, const std::function<void(int)>& perFrame) {
  // Warm-up: 120 frames outside the timed loop let buffers grow first, since allocations made here
  // come before the count is read.
  for (int i = 0; i < 120; ++i) {
    perFrame(i);
    engine.RunFrame();
  }
  const long long before = g_allocations.load();
  long long frames = 0;
  for (auto _ : state) {
    // The index starts again from 0 after the warm-up, so callbacks must not rely on it only
    // rising.
    perFrame(static_cast<int>(frames));
    engine.RunFrame();
    ++frames;
  }
  // A mean, not a maximum: 5 allocations over 1000 frames show as 0.005, so a rare one gives a
  // small fraction rather than 0.
  state.counters["allocations"] =
      benchmark::Counter(static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames));
}

void BM_GloveAnimators(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  Engine engine;
  std::vector<Animator*> animators;
  for (int i = 0; i < state.range(0); ++i) {
    SceneObject& glove = engine.CreateObject("Glove" + std::to_string(i));
    engine.CreateObject("Fist", &glove.Node());
    Animator& a = glove.AddComponent<Animator>();
    a.SetGraph(GloveGraph());
    animators.push_back(&a);
  }
  RunSteady(state, engine, [&](int frame) {
    // Fires on frames 0, 3, 6 and so on, for every glove in the same frame, which keeps
    // transitions and events in the measured work.
    if (frame % 3 == 0)
      for (Animator* a : animators) a->SetTrigger(Animator::StringToHash("punch"));
  });
}
BENCHMARK(BM_GloveAnimators)->Arg(2)->Arg(32);

void BM_SkinnedHumanoids(benchmark::State& state) {
  Engine engine;
  std::vector<HumanoidBody*> bodies;
  for (int i = 0; i < state.range(0); ++i) bodies.push_back(&engine.CreateObject("Enemy").AddComponent<HumanoidBody>());
  RunSteady(state, engine, [&](int frame) {
    // Runs from 0 to 89 degrees and drops back to 0 at frame 90, so the pose differs from one
    // frame to the next.
    const float pitch = static_cast<float>(frame % 90);
    for (HumanoidBody* b : bodies) {
      // Skinning happens when something reads it (a window draws it): read it, as drawing would.
      benchmark::DoNotOptimize(b->Renderer()->SkinnedVertices().data());
      b->Bone(HumanoidBone::UpperArmL)->SetLocalEulerAngles({pitch, 0, 0});
    }
  });
}
BENCHMARK(BM_SkinnedHumanoids)->Arg(1)->Arg(8);

void BM_LoopingParticles(benchmark::State& state) {
  Engine engine;
  ParticleEffect& fx = engine.CreateObject("Sparks").AddComponent<ParticleEffect>();
  // Looping keeps the effect emitting however many frames the benchmark runs, so the callback has
  // nothing to do.
  fx.looping = true;
  fx.emissionRate = 200.0f;
  fx.maxParticles = 256;
  fx.Play();
  RunSteady(state, engine, [](int) {});
}
BENCHMARK(BM_LoopingParticles);

}  // namespace

BENCHMARK_MAIN();
