// The impact ripple on a sphere skin, beside a plain streaming loop over all the same skin's vertices
// (the floor for per-vertex work over the mesh) and that loop with the whole-mesh write and normals
// recompute. Ripples: radius 0.8 moves about two thirds of the skin, 0.35 (the levels' radius, a
// similar share of an enemy's body) about an eighth. `moved` counts the vertices within the radius;
// `allocations` the heap allocations per animated frame (it should read 0).

#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/mesh/Mesh.h"
#include "engine/mesh/PrimitiveMeshes.h"
#include "engine/mesh/SkinnedMesh.h"
#include "game/MeshDeformer.h"
#include "game/TouchToShoot.h"



namespace {

using engine::Vec3;

// A sphere skin of about `rings` x `segments` vertices, radius 0.5.
std::shared_ptr<engine::Mesh> Skin(int detail) {
  return std::make_shared<engine::Mesh>(engine::MakeSphereMesh(0.5f, detail, detail));
}

void BM_Ripple(benchmark::State& state) {
  engine::Log::SetConsoleEnabled(false);
  engine::Engine engine;
  engine.CreateObject("punch").AddComponent<TouchToShoot>();
  engine::SceneObject& body = engine.CreateObject("body");
  body.AddComponent<engine::SkinnedMesh>().SetSharedMesh(Skin(static_cast<int>(state.range(0))));
  MeshDeformer& deformer = body.AddComponent<MeshDeformer>();
  engine.RunFrame();
  const float radius = static_cast<float>(state.range(1)) / 100.0f;
  deformer.AddDeformingForce({0, 0, -0.5f}, {0, 0, 1}, 10.0f, radius);
  engine.RunFrames(3);
  const long long before = g_allocations.load();
  long long frames = 0;
  // Game time stands still between the calls: each one redoes the same frame in full (the ripple
  // keeps nothing from its last frame that would let it skip work).
  for (auto _ : state) {
    deformer.OnUpdate();
    benchmark::DoNotOptimize(deformer.DeformingMesh()->Vertices().data());
    ++frames;
  }
  long long moved = 0;
  for (const float a : deformer.DeformAmplitudes()) moved += a > 0.0f;
  state.counters["vertices"] = static_cast<double>(deformer.OriginalVertices().size());
  state.counters["moved"] = static_cast<double>(moved);
  state.counters["allocations"] =
      benchmark::Counter(static_cast<double>(g_allocations.load() - before) / static_cast<double>(frames));
}
BENCHMARK(BM_Ripple)->ArgsProduct({{16, 48, 96}, {80, 35}});

struct Arrays {
  std::shared_ptr<engine::Mesh> mesh;
  std::vector<Vec3> original, displaced, direction;
  std::vector<float> amplitude;

  explicit Arrays(int detail) : mesh(Skin(detail)) {
    original = mesh->Vertices();
    displaced = original;
    direction.assign(original.size(), Vec3{0, 0, -1});
    amplitude.assign(original.size(), 0.02f);
  }
  void Stream(float e) {
    const float decay = std::pow(0.5f, e / 0.1f);
    const float wave = std::sin(e * 2.0f * 3.14159265f * 2.5f);
    for (std::size_t i = 0; i < original.size(); ++i)
      displaced[i] = original[i] + direction[i] * (decay * amplitude[i] * wave);
  }
};

void BM_PlainStreamingLoop(benchmark::State& state) {
  Arrays a(static_cast<int>(state.range(0)));
  float e = 0.05f;
  for (auto _ : state) {
    a.Stream(e);
    benchmark::DoNotOptimize(a.displaced.data());
    benchmark::ClobberMemory();
    e += 1e-6f;
  }
  state.counters["vertices"] = static_cast<double>(a.original.size());
}
BENCHMARK(BM_PlainStreamingLoop)->Arg(16)->Arg(48)->Arg(96);

void BM_PlainLoopWithMeshWrite(benchmark::State& state) {
  Arrays a(static_cast<int>(state.range(0)));
  float e = 0.05f;
  for (auto _ : state) {
    a.Stream(e);
    a.mesh->SetVertices(a.displaced);
    a.mesh->RecalculateNormals();
    benchmark::DoNotOptimize(a.mesh->Normals().data());
    e += 1e-6f;
  }
  state.counters["vertices"] = static_cast<double>(a.original.size());
}
BENCHMARK(BM_PlainLoopWithMeshWrite)->Arg(16)->Arg(48)->Arg(96);

}  // namespace

BENCHMARK_MAIN();
