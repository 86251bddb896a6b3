#pragma once
// The persistent key-value store of ints, floats and strings. Reads and writes work on an
// in-memory copy; writes are queued and Commit() writes them to the file in one transaction, so a
// killed process loses at most the changes since the last commit and never damages the file.
// Main thread only.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/settings/SettingValue.h"

namespace engine {

class SettingsDatabase;

class SettingsStore {
 public:
  // Opens (creating if needed) the store file. A damaged or unreadable file is reported once with
  // Log::Error naming the file, moved aside together with its -wal and -shm files (never
  // overwritten, "<name>.damaged-<n>"), and a fresh store is started at the same path. If no file
  // can be used at all (locked by another process, folder not writable) that is logged and the
  // store works in memory only; File() is then empty.
  static std::unique_ptr<SettingsStore> OpenFile(const std::filesystem::path& file);
  static std::unique_ptr<SettingsStore> InMemory();

  // Commits what is still pending.
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // A value is read only by the reader of the kind it was written with; any other reader, or a
  // missing key, gives that reader's default.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;

  // No SQLite work and, for a key already present, no allocation (a string value may grow its
  // buffer). Writing the value a key already holds is not a change.
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  bool HasPendingChanges() const;
  // The engine calls this at the end of each frame that changed something, and on pause/quit. A
  // commit that fails is rolled back, logged, and kept pending for the next call.
  void Commit();

  // Every stored key and value, in key order (for recordings and tools).
  std::vector<std::pair<std::string, SettingValue>> Snapshot() const;

  // Empty for an in-memory store.
  const std::filesystem::path& File() const { return file_; }

 private:
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  struct Entry {
    SettingValue value;  // std::monostate: deleted, to be removed from the file at the next commit
    bool pending = false;
  };
  using Map = std::unordered_map<std::string, Entry, KeyHash, std::equal_to<>>;

  SettingsStore();
  // A new key starts as a deleted entry (std::monostate) until the caller gives it a value.
  Map::iterator FindOrAdd(std::string_view key);
  void MarkPending(Map::value_type& item);
  void FinishCommit();

  Map entries_;
  // Entries changed since the last commit; map nodes do not move, so the pointers stay valid.
  std::vector<Map::value_type*> pending_;
  bool deleteAllPending_ = false;
  bool reportedCommitFailure_ = false;
  std::filesystem::path file_;
  std::unique_ptr<SettingsDatabase> db_;
};

}  // namespace engine
