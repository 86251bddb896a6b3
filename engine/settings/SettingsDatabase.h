#pragma once
// The SQLite file behind a SettingsStore: opening (with recovery from a damaged file), loading
// every row, and writing one frame's changes as a single transaction. All SQL is fixed text with
// bound parameters.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/settings/SettingValue.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SettingsDatabase {
 public:
  using Rows = std::vector<std::pair<std::string, SettingValue>>;

  // Opens or creates `file` (and its folder) and fills `rows` with what it holds. A damaged or
  // unreadable file is moved aside with its -wal and -shm companions as "<name>.damaged-<n>"
  // (never overwriting) and a fresh file is started; this is reported with one Log::Error naming
  // the file. Returns null (after logging) when no file can be used at all, e.g. it is locked by
  // another process or the folder cannot be written.
  static std::unique_ptr<SettingsDatabase> Open(const std::filesystem::path& file, Rows& rows);

  ~SettingsDatabase();
  SettingsDatabase(const SettingsDatabase&) = delete;
  SettingsDatabase& operator=(const SettingsDatabase&) = delete;

  // One batch: Begin, any DeleteAll / Write calls, then End. A false result from any call means
  // the batch failed; call Rollback then. LastError describes the last failure.
  bool Begin();
  bool DeleteAll();
  // A std::monostate value deletes the key.
  bool Write(std::string_view key, const SettingValue& value);
  bool End();
  void Rollback();
  const std::string& LastError() const { return error_; }

 private:
  enum class Outcome { Ok, Damaged, Unavailable };

  SettingsDatabase() = default;
  Outcome Connect(const std::filesystem::path& file, Rows& rows);
  Outcome Fail(int code);
  bool Prepare(const char* sql, sqlite3_stmt** statement);
  bool Load(const std::filesystem::path& file, Rows& rows);
  bool Step(sqlite3_stmt* statement);
  void Close();

  sqlite3* db_ = nullptr;
  sqlite3_stmt* begin_ = nullptr;
  sqlite3_stmt* commit_ = nullptr;
  sqlite3_stmt* rollback_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* deleteOne_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  std::string error_;
};

}  // namespace engine
