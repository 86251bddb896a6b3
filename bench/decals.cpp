// Texture decals: preparing a 500 x 500 texture (square cells, then soft circles) and painting one
// decal, each against a plain loop over the same pixels that does only the bare arithmetic and
// writes (no pixel records kept, no blending), to show what the recording and the lookups cost.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/render/Texture.h"
#include "gameplay/DecyleForTexture.h"

namespace {

using com::orvane::gameplay::DecyleForTexture;
using com::orvane::gameplay::DecyleShape;
using com::orvane::gameplay::DecyleTextureInfo;

constexpr int kSide = 500;
constexpr float kArea = 0.05f;  // 20 x 20 cells of 25 pixels
constexpr int kCells = 20;
constexpr int kCell = 25;

struct Quiet {
  Quiet() { engine::Log::SetConsoleEnabled(false); }
};
const Quiet kQuiet;

void Prepare(benchmark::State& state, DecyleShape shape) {
  const engine::Texture texture(kSide, kSide);
  long long records = 0;
  for (auto _ : state) {
    engine::Random random(1);
    DecyleTextureInfo out;
    DecyleForTexture::PrepareGrid(texture, shape, kArea, 2.0f, 0.05f, random, out);
    records = 0;
    for (const auto& g : out.pixelGroupInfo) records += g.numberOfPixelsInThisGroup;
    benchmark::DoNotOptimize(out);
  }
  state.counters["records"] = static_cast<double>(records);
}

void BM_PrepareSquare500(benchmark::State& state) { Prepare(state, DecyleShape::square); }
BENCHMARK(BM_PrepareSquare500)->Unit(benchmark::kMillisecond);

// Every pixel to its cell, counted: the square preparation's walk without the records.
void BM_PlainLoopSquare500(benchmark::State& state) {
  std::vector<int> count(kCells * kCells);
  for (auto _ : state) {
    std::fill(count.begin(), count.end(), 0);
    for (int x = 0; x < kSide; ++x) {
      for (int y = 0; y < kSide; ++y) ++count[static_cast<size_t>((y / kCell) * kCells + x / kCell)];
    }
    benchmark::DoNotOptimize(count.data());
  }
}
BENCHMARK(BM_PlainLoopSquare500)->Unit(benchmark::kMillisecond);

// Spread 2: every pixel against every cell, with a rim speckle draw beyond the inner radius.
void BM_PrepareCircle500(benchmark::State& state) { Prepare(state, DecyleShape::circle); }
BENCHMARK(BM_PrepareCircle500)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same distance tests and draws, counting instead of recording.
void BM_PlainLoopCircle500(benchmark::State& state) {
  const float inner = std::sqrt(2.0f * (kCell / 2.0f) * (kCell / 2.0f));
  const float outer = inner * 2.0f;
  std::vector<int> cx(kCells * kCells), cy(kCells * kCells);
  for (int c = 0; c < kCells; ++c) {
    for (int r = 0; r < kCells; ++r) {
      cx[static_cast<size_t>(r * kCells + c)] = c * kCell + kCell / 2;
      cy[static_cast<size_t>(r * kCells + c)] = r * kCell + kCell / 2;
    }
  }
  for (auto _ : state) {
    engine::Random random(1);
    long long hits = 0;
    for (int x = 0; x < kSide; ++x) {
      for (int y = 0; y < kSide; ++y) {
        for (size_t k = 0; k < cx.size(); ++k) {
          const float dx = static_cast<float>(x - cx[k]);
          const float dy = static_cast<float>(y - cy[k]);
          const float d = std::sqrt(dx * dx + dy * dy);
          if (d <= inner) {
            ++hits;
          } else if (random.Value() <= 0.05f && d <= outer) {
            ++hits;
          }
        }
      }
    }
    benchmark::DoNotOptimize(hits);
  }
}
BENCHMARK(BM_PlainLoopCircle500)->Unit(benchmark::kMillisecond)->Iterations(3);

void PaintOne(benchmark::State& state, DecyleShape shape) {
  const engine::Texture picture(kSide, kSide);
  engine::Random random(1);
  DecyleTextureInfo entry;
  DecyleForTexture::PrepareGrid(picture, shape, kArea, 1.0f, 0.05f, random, entry);
  engine::Texture canvas(kSide, kSide);
  float u = 0.0f;
  for (auto _ : state) {
    u = u > 0.95f ? 0.0f : u + 0.05f;
    DecyleForTexture::PaintDecal(entry, canvas, {u, 0.5f}, {0.9f, 0.2f, 0.1f, 1.0f}, 0.5f);
    benchmark::DoNotOptimize(canvas.Version());
  }
}

void BM_PaintSquareDecal(benchmark::State& state) { PaintOne(state, DecyleShape::square); }
BENCHMARK(BM_PaintSquareDecal)->Unit(benchmark::kMicrosecond);
void BM_PaintCircleDecal(benchmark::State& state) { PaintOne(state, DecyleShape::circle); }
BENCHMARK(BM_PaintCircleDecal)->Unit(benchmark::kMicrosecond);

// One 25 x 25 cell written straight, in one colour.
void BM_PlainLoopPaintCell(benchmark::State& state) {
  engine::Texture canvas(kSide, kSide);
  int column = 0;
  for (auto _ : state) {
    column = (column + 1) % kCells;
    for (int x = column * kCell; x < (column + 1) * kCell; ++x) {
      for (int y = 10 * kCell; y < 11 * kCell; ++y) canvas.SetPixel(x, y, {0.95f, 0.6f, 0.55f, 1.0f});
    }
    benchmark::DoNotOptimize(canvas.Version());
  }
}
BENCHMARK(BM_PlainLoopPaintCell)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
