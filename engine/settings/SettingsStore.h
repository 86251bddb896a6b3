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
  // Opens (creating if needed) the store file. A damaged or unreadable file (or one whose
  // settings table is missing or foreign) is reported once with Log::Error naming the file, moved
  // aside together with its -wal and -shm files (never overwritten, "<name>.damaged-<n>"), and a
  // fresh store is started at the same path. A sound file that cannot be written is read as it
  // stands, said once, and ReadOnly() is true. If no file can be used at all (locked by another
  // process, folder in the way) that is logged and the store works in memory only; File() is
  // then empty. Changes of a store that cannot be saved count as unsaved (HasUnsavedChanges).
  static std::unique_ptr<SettingsStore> OpenFile(const std::filesystem::path& file);
  static std::unique_ptr<SettingsStore> InMemory();

  // SaveBeforeExit.
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // A value is read only by the reader of the kind it was written with; any other reader, or a
  // missing key, gives that reader's default.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = "") const;
  // The stored string itself, without a copy; null for a missing key or a value of another kind.
  // Valid until the key is next written or deleted.
  const std::string* FindString(std::string_view key) const;

  // No SQLite work and, for a key already present, no allocation (a string value may grow its
  // buffer). Writing the value a key already holds is not a change.
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  bool HasPendingChanges() const;
  // The engine calls this at the end of each frame that changed something, and on pause/quit. It
  // never waits for another program's lock: the commit is then deferred (CommitDeferred), kept
  // pending and tried again at the next call. Any failed commit is rolled back and logged once.
  void Commit();
  bool CommitDeferred() const { return deferredCommits_ > 0; }

  // Changes of this run that are not in the file: pending ones of a store opened from a file
  // (in-memory stores made by InMemory() never count), including every change of a read-only store
  // and of one whose file could not be opened.
  bool HasUnsavedChanges() const;
  // The commit at the end of a run: waits briefly for another program's lock. Returns whether
  // everything is saved; if not, one Log::Error says that unsaved changes were lost. The runner
  // turns false into a failing exit status.
  bool SaveBeforeExit();

  // Every stored key and value, in key order (for recordings and tools).
  std::vector<std::pair<std::string, SettingValue>> Snapshot() const;

  // Empty for an in-memory store.
  const std::filesystem::path& File() const { return file_; }
  // Opened from a file that can be read but not written: changes stay in memory.
  bool ReadOnly() const;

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
  bool reportedLoss_ = false;
  // Opened from a file: changes are meant to be saved.
  bool persistent_ = false;
  int deferredCommits_ = 0;
  std::filesystem::path file_;
  std::filesystem::path target_;  // the file asked for, also when it could not be used
  std::unique_ptr<SettingsDatabase> db_;
};

}  // namespace engine
