// Loading a scene file of 2,000 objects with 5 components each: reading, checking, creating.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "engine/asset/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneFileReader.h"
#include "engine/scene/SceneFileSource.h"

namespace {

using namespace engine;

// The field kinds differ from component to component, so one load covers numbers, vectors,
// strings, references, colours, lists and events.
struct BenchMover : ComponentOf<BenchMover> {
  float speed = 0;
  Vec3 direction;
  bool loop = false;
};
struct BenchHealth : ComponentOf<BenchHealth> {
  int hp = 0;
  float armour = 0;
  std::string label;
};
// MakeScene writes the same object id into both fields, although health is typed as a component
// and next as an object.
struct BenchLink : ComponentOf<BenchLink> {
  Ref<SceneObject> next;
  Ref<BenchHealth> health;
};
struct BenchLook : ComponentOf<BenchLook> {
  Color tint;
  Quat turn;
  std::vector<float> weights;
};
// hits is run-time state: it is not registered below, so scene text has no name by which to set
// it.
struct BenchEvents : ComponentOf<BenchEvents> {
  EventList<> onHit;
  int hits = 0;
  void Hit() { ++hits; }
};

// These registrations are namespace-scope constants, constructed before the benchmarks run. Their
// type and field strings must stay equal to the ones MakeScene writes.
const RegisterComponent<BenchMover> kMover{"BenchMover", [](auto& t) {
  t.Field("speed", &BenchMover::speed);
  t.Field("direction", &BenchMover::direction);
  t.Field("loop", &BenchMover::loop);
}};
const RegisterComponent<BenchHealth> kHealth{"BenchHealth", [](auto& t) {
  t.Field("hp", &BenchHealth::hp);
  t.Field("armour", &BenchHealth::armour);
  t.Field("label", &BenchHealth::label);
}};
const RegisterComponent<BenchLink> kLink{"BenchLink", [](auto& t) {
  t.Field("next", &BenchLink::next);
  t.Field("health", &BenchLink::health);
}};
const RegisterComponent<BenchLook> kLook{"BenchLook", [](auto& t) {
  t.Field("tint", &BenchLook::tint);
  t.Field("turn", &BenchLook::turn);
  t.Field("weights", &BenchLook::weights);
}};
// Hit is registered by name because the onHit entries in the scene text refer to it as a string.
const RegisterComponent<BenchEvents> kEvents{"BenchEvents", [](auto& t) {
  t.Field("onHit", &BenchEvents::onHit);
  t.Method("Hit", &BenchEvents::Hit);
}};

// Must stay a multiple of ten, because MakeScene writes whole groups: 2005 would yield 201 roots
// and 2010 objects, and the count check in BM_LoadSceneFile would fail.
constexpr int kObjects = 2000;

// Roots of ten objects each: a root and nine children, every one with the five components.
std::string MakeScene() {
  std::string s = "{\n  \"objects\": [\n";
  // Leaves the object's closing brace off, so the caller can either append a children array or
  // close it.
  auto object = [](int i) {
    const std::string id = "o" + std::to_string(i);
    // The links form a ring: object 9 points to o10 under the next root, and object 1999 wraps to
    // o0. Most targets appear later in the text than the link naming them.
    const std::string next = "o" + std::to_string((i + 1) % kObjects);
    return "{\"id\": \"" + id + "\", \"name\": \"Object" + std::to_string(i) +
           "\", \"position\": [" + std::to_string(i % 17) + ", 0, " + std::to_string(i % 5) +
           "], \"components\": ["
           "{\"type\": \"BenchMover\", \"fields\": {\"speed\": 2.5, \"direction\": [0, 0, 1], \"loop\": true}}, "
           "{\"type\": \"BenchHealth\", \"fields\": {\"hp\": 100, \"armour\": 0.25, \"label\": \"enemy\"}}, "
           "{\"type\": \"BenchLink\", \"fields\": {\"next\": \"" + next + "\", \"health\": \"" + next + "\"}}, "
           "{\"type\": \"BenchLook\", \"fields\": {\"tint\": \"#FF8040\", \"turn\": [0, 90, 0], \"weights\": [0.5, 1, 2]}}, "
           "{\"type\": \"BenchEvents\", \"fields\": {\"onHit\": [{\"target\": \"" + id +
           "\", \"component\": \"BenchEvents\", \"method\": \"Hit\"}]}}]";
  };
  for (int root = 0; root < kObjects; root += 10) {
    s += "    " + object(root) + ", \"children\": [\n";
    // The ninth child gets no comma, since JSON allows none before a closing bracket.
    for (int c = 1; c < 10; ++c) s += "      " + object(root + c) + "}" + (c < 9 ? ",\n" : "\n");
    // Closes the children array and the root that object() left open. The std::string is needed
    // because two character pointers cannot be added.
    s += "    ]}" + std::string(root + 10 < kObjects ? ",\n" : "\n");
  }
  s += "  ]\n}\n";
  return s;
}

class SceneFolder {
 public:
  // The process id keeps two benchmark processes running at once out of each other's folder.
  SceneFolder() : root_(std::filesystem::temp_directory_path() / ("boxing_bench_scene_" + std::to_string(getpid()))) {
    std::filesystem::create_directories(root_ / "scenes");
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(root_ / "scenes" / "Big.json") << MakeScene();
  }
  ~SceneFolder() {
    // With an error code, a failed removal does not throw a filesystem error out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }
  std::string Path() const { return root_.string(); }

 private:
  std::filesystem::path root_;
};

void BM_LoadSceneFile(benchmark::State& state) {
  Log::SetConsoleEnabled(false);
  // Declared first and so destroyed last: the files stay on disk until the source and the asset
  // database are gone.
  SceneFolder folder;
  AssetDatabase assets(folder.Path());
  SceneFileSource source(folder.Path(), assets);
  for (auto _ : state) {
    // A new engine per iteration means Replace finds no scene left by the previous one. Building
    // it is kept out of the measured time.
    state.PauseTiming();
    auto engine = std::make_unique<Engine>();
    engine->Scenes().AddSource(source);
    state.ResumeTiming();
    const bool ok = engine->Scenes().LoadNow(*engine, "Big", SceneLoadMode::Replace);
    state.PauseTiming();
    // The exact count also catches a load that reports success but creates too few or too many
    // objects.
    if (!ok || engine->Objects().size() != static_cast<size_t>(kObjects)) state.SkipWithError("scene did not load");
    // Destroying 2,000 objects happens while the timer is paused, so the result covers loading
    // alone.
    engine.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kObjects);
}
BENCHMARK(BM_LoadSceneFile)->Unit(benchmark::kMillisecond);

// Reading and checking alone, from text already in memory.
void BM_ReadSceneText(benchmark::State& state) {
  const std::string text = MakeScene();
  AssetDatabase assets;
  for (auto _ : state) {
    // A new sink per iteration keeps one pass's errors from being counted against the next.
    SceneErrorSink sink("Big.json");
    auto description = ReadSceneText(text, assets, sink);
    // Keeps the compiler from discarding the unused result. The description is destroyed inside
    // the iteration, so freeing it is part of the measured time.
    benchmark::DoNotOptimize(description);
    if (!sink.Empty()) state.SkipWithError(sink.Summary().c_str());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ReadSceneText)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
