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

  // Opens or creates `file` (and its folder) and fills `rows` with what it holds.
  // - A healthy file that cannot be written (a read-only or immutable file, a folder that cannot
  //   be written, a folder where the -wal or -shm companion should be) is opened read-only: its
  //   rows are used and ReadOnly() is true. One Log::Error says that changes will not be saved.
  // - A damaged or unreadable file, or one whose settings table is missing or of another shape
  //   (a foreign -wal beside it can do that), is moved aside with its -wal and -shm companions as
  //   "<name>.damaged-<n>" (never overwriting, never deleting) and a fresh file is started; this
  //   is reported with one Log::Error naming the file.
  // Returns null (after logging) when no file can be used at all, e.g. it is locked by another
  // process or neither the file nor the folder can be used.
  static std::unique_ptr<SettingsDatabase> Open(const std::filesystem::path& file, Rows& rows);

  ~SettingsDatabase();
  SettingsDatabase(const SettingsDatabase&) = delete;
  SettingsDatabase& operator=(const SettingsDatabase&) = delete;

  bool ReadOnly() const { return readOnly_; }

  // How long a batch waits for a write lock held by another connection. Zero (the default after
  // opening) fails at once with LastFailureWasBusy(), so a frame is never held up by a lock.
  void SetLockWait(int milliseconds);

  // One batch: Begin, any DeleteAll / Write calls, then End. A false result from any call means
  // the batch failed; call Rollback then. LastError describes the last failure. Not for a
  // read-only database.
  bool Begin();
  bool DeleteAll();
  // A std::monostate value deletes the key.
  bool Write(std::string_view key, const SettingValue& value);
  bool End();
  void Rollback();
  const std::string& LastError() const { return error_; }
  // The last failure was another connection's lock, not a fault of the file or the disk.
  bool LastFailureWasBusy() const { return busy_; }

 private:
  // NotWritable: the file reads but this process cannot write it (or its companions).
  enum class Outcome { Ok, Damaged, NotWritable, Unavailable };
  enum class Mode { ReadWrite, ReadOnly, Immutable };

  SettingsDatabase() = default;
  Outcome Connect(const std::filesystem::path& file, Mode mode, Rows& rows);
  Outcome OpenReadOnly(const std::filesystem::path& file, Rows& rows);
  Outcome Fail(int code);
  Outcome CheckOwnTable(bool& present);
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
  bool readOnly_ = false;
  bool busy_ = false;
};

}  // namespace engine
