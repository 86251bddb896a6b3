// Reading a scene whose templates form one chain, each placing the next at its root: placed once
// from the scene, or placed by nothing (checked from the top of the chain). The time per template
// stays flat from 1,000 to 10,000 links: the chain is read in linear time.

#include <benchmark/benchmark.h>

#include <string>

#include "engine/asset/AssetDatabase.h"
#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/SceneFileReader.h"

namespace {

using namespace engine;

struct BenchChainLeaf : ComponentOf<BenchChainLeaf> {
  float speed = 0;
};
const RegisterComponent<BenchChainLeaf> kLeaf{"BenchChainLeaf", [](auto& t) { t.Field("speed", &BenchChainLeaf::speed); }};

// T<i> places T<i-1>; T0 is a plain object. `placed`: the scene places the top of the chain.
std::string MakeChain(int n, bool placed) {
  std::string s = R"({"templates": {"T0": {"name": "Leaf", "components": [{"type": "BenchChainLeaf", )"
                  R"("fields": {"speed": 2}}]})";
  for (int i = 1; i < n; ++i) s += ", \"T" + std::to_string(i) + "\": {\"template\": \"T" + std::to_string(i - 1) + "\"}";
  s += R"(}, "objects": [)";
  if (placed) s += R"({"id": "top", "template": "T)" + std::to_string(n - 1) + "\"}";
  return s + "]}";
}

void ReadChain(benchmark::State& state, bool placed) {
  Log::SetConsoleEnabled(false);
  const int n = static_cast<int>(state.range(0));
  const std::string text = MakeChain(n, placed);
  AssetDatabase assets;
  for (auto _ : state) {
    SceneErrorSink sink("Chain.json");
    auto description = ReadSceneText(text, assets, sink);
    benchmark::DoNotOptimize(description);
    if (!sink.Empty()) state.SkipWithError(sink.Summary().c_str());
  }
  state.SetItemsProcessed(state.iterations() * n);
  state.SetComplexityN(n);
}

void BM_ReadPlacedTemplateChain(benchmark::State& state) { ReadChain(state, true); }
void BM_ReadUnplacedTemplateChain(benchmark::State& state) { ReadChain(state, false); }
BENCHMARK(BM_ReadPlacedTemplateChain)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_ReadUnplacedTemplateChain)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
