// Settings store costs: a write from game code (in-memory, queued), the per-frame commit of 100
// writes, and raw SQLite upserts beside them for scale. 100,000 writes in frames of 100.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <string>

#include "engine/settings/SettingsStore.h"

namespace {

constexpr int kWritesPerFrame = 100;
constexpr int kFrames = 1000;  // 100,000 writes

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "boxing-bench-XXXXXX").string();
    // mkdtemp overwrites the six X characters in place, so pattern has to be a writable string.
    // path_ is set only when the folder was created.
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::filesystem::path File() const { return path_ / "settings.db"; }

 private:
  std::filesystem::path path_;
};

// Built once, on the first call, and kept for the life of the process. Timed loops therefore build
// no key strings, and RawStore can bind the characters without copying them.
const std::array<std::string, kWritesPerFrame>& Keys() {
  static const auto keys = [] {
    std::array<std::string, kWritesPerFrame> k;
    for (int i = 0; i < kWritesPerFrame; ++i) k[i] = "BENCH_KEY_" + std::to_string(i);
    return k;
  }();
  return keys;
}

// A store whose keys already exist, as in a running game.
std::unique_ptr<engine::SettingsStore> PreparedStore(const ScratchFolder& folder) {
  auto store = engine::SettingsStore::OpenFile(folder.File());
  // Three entries per key, 300 in all; the _F and _S suffixes must match those used by the float
  // and string benchmarks. The starting values differ from what the benchmarks write first, so the
  // first write to a key is a real change.
  for (const std::string& key : Keys()) {
    store->SetInt(key, -1);
    store->SetFloat(key + "_F", -1.0f);
    store->SetString(key + "_S", "initial value");
  }
  // Commits the starting values now, so the first measured commit does not carry them.
  store->Commit();
  return store;
}

void WriteFrame(engine::SettingsStore& store, int frame) {
  const auto& keys = Keys();
  // Values never repeat across frames: key 7 gets 307 in frame 3 and 407 in frame 4, so each write
  // changes what the store holds.
  for (int i = 0; i < kWritesPerFrame; ++i) store.SetInt(keys[i], frame * kWritesPerFrame + i);
}

void BM_SettingsSetIntFromCode(benchmark::State& state) {
  ScratchFolder folder;
  auto store = PreparedStore(folder);
  const auto& keys = Keys();
  int value = 0;
  for (auto _ : state) {
    // No Commit() runs in this loop, so only the call itself is measured. A key comes round every
    // 100 writes with a value 100 higher.
    store->SetInt(keys[static_cast<size_t>(value) % kWritesPerFrame], value);
    ++value;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SettingsSetIntFromCode);

void BM_SettingsSetFloatFromCode(benchmark::State& state) {
  ScratchFolder folder;
  auto store = PreparedStore(folder);
  std::array<std::string, kWritesPerFrame> keys;
  // The suffixed keys are built before the loop to keep string concatenation out of the
  // measurement.
  for (int i = 0; i < kWritesPerFrame; ++i) keys[i] = Keys()[i] + "_F";
  int value = 0;
  for (auto _ : state) {
    // Key 3 receives 1.5 and, a hundred writes later, 51.5.
    store->SetFloat(keys[static_cast<size_t>(value) % kWritesPerFrame], static_cast<float>(value) * 0.5f);
    ++value;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SettingsSetFloatFromCode);

void BM_SettingsSetStringFromCode(benchmark::State& state) {
  ScratchFolder folder;
  auto store = PreparedStore(folder);
  std::array<std::string, kWritesPerFrame> keys;
  for (int i = 0; i < kWritesPerFrame; ++i) keys[i] = Keys()[i] + "_S";
  const std::string values[2] = {"1234.5678", "8765.4321"};
  size_t n = 0;
  for (auto _ : state) {
    // The value switches after each full pass over the keys: write 5 stores the first string under
    // key 5 and write 105 the second. Indexing by n % 2 would give a key the same string every
    // time, as 100 is even.
    store->SetString(keys[n % kWritesPerFrame], values[(n / kWritesPerFrame) % 2]);
    ++n;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SettingsSetStringFromCode);

// Only Commit() is timed: the cost the engine pays at the end of a frame that changed 100 keys.
void BM_SettingsCommitPerFrame(benchmark::State& state) {
  ScratchFolder folder;
  auto store = PreparedStore(folder);
  int frame = 0;
  for (auto _ : state) {
    // Runs before the clock is read, so queuing the writes does not count.
    WriteFrame(*store, frame++);
    const auto start = std::chrono::steady_clock::now();
    store->Commit();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  // A plain total, 100,000 for the fixed 1,000 iterations, not a rate.
  state.counters["writes"] = static_cast<double>(state.iterations() * kWritesPerFrame);
}
// UseManualTime makes the benchmark report the times passed to SetIterationTime instead of its own
// timer.
BENCHMARK(BM_SettingsCommitPerFrame)->UseManualTime()->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

// 100 writes and the commit together, per frame.
void BM_SettingsFrameOf100Writes(benchmark::State& state) {
  ScratchFolder folder;
  auto store = PreparedStore(folder);
  int frame = 0;
  for (auto _ : state) {
    WriteFrame(*store, frame++);
    store->Commit();
  }
  state.SetItemsProcessed(state.iterations() * kWritesPerFrame);
}
BENCHMARK(BM_SettingsFrameOf100Writes)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

// The same file settings (WAL, synchronous NORMAL) driven directly, for comparison.
struct RawStore {
  // The steps depend on their order: the table must exist before the upsert can be prepared
  // against it. CREATE TABLE has no IF NOT EXISTS and so expects a new file, which ScratchFolder
  // provides.
  explicit RawStore(const std::filesystem::path& file) {
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER) WITHOUT ROWID", nullptr,
                 nullptr, nullptr);
    // Prepared once, so SQL parsing is not paid per write. A key already present takes the DO
    // UPDATE branch, where excluded.value is the value just offered.
    sqlite3_prepare_v2(db,
                       "INSERT INTO kv (key, value) VALUES (?1, ?2) "
                       "ON CONFLICT (key) DO UPDATE SET value = excluded.value",
                       -1, &upsert, nullptr);
  }
  ~RawStore() {
    // The statement goes first, because sqlite3_close refuses to close a connection that still has
    // unfinalized statements.
    sqlite3_finalize(upsert);
    sqlite3_close(db);
  }
  void Upsert(const std::string& key, int value) {
    // SQLITE_STATIC tells SQLite not to copy the text, so key must stay alive and unchanged while
    // it is bound. The callers pass strings from Keys(), which outlive the statement.
    sqlite3_bind_text(upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert, 2, value);
    sqlite3_step(upsert);
    // A stepped statement must be reset before new values can be bound to it.
    sqlite3_reset(upsert);
  }

  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
};

// Each write its own transaction: what writing straight through to SQLite would cost.
void BM_RawSqliteUpsertEachWrite(benchmark::State& state) {
  ScratchFolder folder;
  RawStore raw(folder.File());
  const auto& keys = Keys();
  int value = 0;
  for (auto _ : state) {
    // With no BEGIN open, SQLite commits after each step. The table starts empty, so the first 100
    // writes insert and the later ones update.
    raw.Upsert(keys[static_cast<size_t>(value) % kWritesPerFrame], value);
    ++value;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RawSqliteUpsertEachWrite)->Iterations(kFrames * kWritesPerFrame);

// 100 upserts in one transaction per frame: the floor under the store's commit.
void BM_RawSqliteUpsertFrameOf100(benchmark::State& state) {
  ScratchFolder folder;
  RawStore raw(folder.File());
  const auto& keys = Keys();
  int frame = 0;
  for (auto _ : state) {
    // Suspends the commit after each statement until COMMIT, so the 100 upserts below share one.
    sqlite3_exec(raw.db, "BEGIN", nullptr, nullptr, nullptr);
    for (int i = 0; i < kWritesPerFrame; ++i) raw.Upsert(keys[i], frame * kWritesPerFrame + i);
    sqlite3_exec(raw.db, "COMMIT", nullptr, nullptr, nullptr);
    ++frame;
  }
  state.SetItemsProcessed(state.iterations() * kWritesPerFrame);
}
BENCHMARK(BM_RawSqliteUpsertFrameOf100)->Iterations(kFrames)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
