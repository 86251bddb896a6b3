#include "engine/settings/SettingsDatabase.h"

#include <sqlite3.h>

#include <unistd.h>

#include <bit>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <system_error>
#include <type_traits>

#include "engine/core/StdCompat.h"
#include "engine/log/Log.h"

namespace engine {
namespace {

// Stored in the kind column; the value sits in the column of its kind, the others are NULL. A float
// is kept by its bit pattern in int_value (SQLite turns a NaN REAL into NULL) and, for people
// reading the file, as a number in real_value.
enum class StoredKind : int { Int = 1, Float = 2, String = 3 };

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS settings ("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
    "int_value INTEGER, real_value REAL, text_value TEXT) WITHOUT ROWID";
constexpr const char* kSelectAll = "SELECT key, kind, int_value, real_value, text_value FROM settings";
constexpr const char* kUpsert =
    "INSERT INTO settings (key, kind, int_value, real_value, text_value) VALUES (?1, ?2, ?3, ?4, ?5) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, int_value = excluded.int_value, "
    "real_value = excluded.real_value, text_value = excluded.text_value";
constexpr const char* kDeleteOne = "DELETE FROM settings WHERE key = ?1";
constexpr const char* kDeleteAll = "DELETE FROM settings";

// Opening waits this long for another connection's lock (a checkpoint, a recovery); commits do not
// wait unless asked to (SetLockWait), so a lock held elsewhere never stalls a frame.
constexpr int kOpenLockWaitMs = 200;

constexpr const char* kColumns = "key,kind,int_value,real_value,text_value";

// Failures that say nothing about the file's contents: the file must not be moved aside for them.
bool IsTransient(int code) {
  switch (code & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT:
      return true;
    default:
      return false;
  }
}

// Failures of access: the file may be sound, this process just may not write it (or its companions).
bool IsAccessFailure(int code) {
  switch (code & 0xff) {
    case SQLITE_READONLY:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return true;
    default:
      return false;
  }
}

bool Exists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// Quote characters, not one-character strings: GCC 12 at -O3 reports a false overlap
// (-Wrestrict) for "\"" + a temporary string.
std::string Quoted(const std::filesystem::path& path) { return '"' + path.string() + '"'; }

std::filesystem::path Companion(const std::filesystem::path& file, const char* suffix) {
  return file.string() + suffix;
}

// Why this process could not write the store, or "" when nothing stands in the way. Asked before
// opening, as SQLite would quietly fall back to reading or fail only at the first write.
std::string WhyNotWritable(const std::filesystem::path& file) {
  for (const char* suffix : {"-wal", "-shm"}) {
    const std::filesystem::path companion = Companion(file, suffix);
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(companion, ec);
    if (!std::filesystem::exists(status)) continue;
    if (!std::filesystem::is_regular_file(status)) return Quoted(companion) + " is not a file";
    if (::access(companion.c_str(), R_OK | W_OK) != 0) return Quoted(companion) + " cannot be written";
  }
  std::error_code ec;
  if (std::filesystem::is_regular_file(file, ec) && ::access(file.c_str(), R_OK | W_OK) != 0) {
    return "the file cannot be written";
  }
  const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return "its folder cannot be written";
  return {};
}

// A -wal file with frames in it: changes that reading the main file alone would miss.
bool LogHoldsChanges(const std::filesystem::path& file) {
  std::error_code ec;
  const std::filesystem::path log = Companion(file, "-wal");
  return std::filesystem::is_regular_file(log, ec) && std::filesystem::file_size(log, ec) > 0;
}

// The main file alone, read without locks or companions: SQLite's "immutable" URI.
std::string ImmutableUri(const std::filesystem::path& file) {
  std::error_code ec;
  const std::string path = std::filesystem::absolute(file, ec).string();
  std::string uri = "file:";
  for (const char c : path) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) != 0 || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri += c;
    } else {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", u);
      uri += escaped;
    }
  }
  return uri + "?immutable=1";
}

// Moves `file` and its -wal and -shm companions to the first "<file>.damaged-<n>" set whose three
// names are all free, so that nothing is overwritten and the moved set still opens as one database.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file) {
  const std::string base = file.string();
  for (int n = 1; n < 100000; ++n) {
    const std::string target = base + ".damaged-" + std::to_string(n);
    if (Exists(target) || Exists(target + "-wal") || Exists(target + "-shm")) continue;
    std::error_code ec;
    std::filesystem::rename(file, target, ec);
    if (ec) return std::nullopt;
    for (const char* companion : {"-wal", "-shm"}) {
      // A stale log left beside a fresh file would be replayed into it, so failing here is fatal.
      if (!Exists(base + companion)) continue;
      std::filesystem::rename(base + companion, target + companion, ec);
      if (ec) return std::nullopt;
    }
    return std::filesystem::path(target);
  }
  return std::nullopt;
}

// Binds the bytes as they are (embedded NULs included); an empty view must still bind as text,
// not as NULL, which is what a null data pointer would give.
void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  sqlite3_bind_text(statement, index, text.empty() ? "" : text.data(), static_cast<int>(text.size()),
                    SQLITE_STATIC);
}

}  // namespace

std::unique_ptr<SettingsDatabase> SettingsDatabase::Open(const std::filesystem::path& file, Rows& rows) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // Only a regular file is ever moved aside; a folder or device in the way is just reported.
  const bool existed = std::filesystem::is_regular_file(file, ec);

  std::unique_ptr<SettingsDatabase> db(new SettingsDatabase());
  Outcome outcome = Outcome::NotWritable;
  if (const std::string blocked = WhyNotWritable(file); !blocked.empty()) {
    db->error_ = blocked;
  } else {
    outcome = db->Connect(file, Mode::ReadWrite, rows);
    if (outcome == Outcome::Ok) return db;
  }

  if (outcome == Outcome::NotWritable && existed) {
    // A sound file that cannot be written still holds the player's progress: read it as it stands.
    const std::string whyNotWritable = db->error_;
    db->Close();
    rows.clear();
    outcome = db->OpenReadOnly(file, rows);
    if (outcome == Outcome::Ok) {
      Log::Error("Settings store " + Quoted(file) + " cannot be written (" + whyNotWritable +
                 "); its settings are used, but changes of this run will not be saved");
      return db;
    }
  }

  const std::string reason = db->error_;
  rows.clear();
  if (outcome != Outcome::Damaged || !existed) {
    db->Close();
    Log::Error("Settings store " + Quoted(file) + " cannot be opened (" + reason +
               "); settings of this run will not be saved");
    return nullptr;
  }
  // Moved while SQLite still has the files open: closing the last connection deletes the -wal and
  // -shm files by name, and the log may hold the only copy of recent changes.
  const std::optional<std::filesystem::path> movedTo = MoveAside(file);
  db->Close();
  if (!movedTo) {
    Log::Error("Settings store " + Quoted(file) + " is damaged or unreadable (" + reason +
               ") and could not be moved aside; settings of this run will not be saved");
    return nullptr;
  }
  outcome = db->Connect(file, Mode::ReadWrite, rows);
  if (outcome != Outcome::Ok) {
    const std::string freshError = db->error_;
    db->Close();
    rows.clear();
    Log::Error("Settings store " + Quoted(file) + " is damaged or unreadable (" + reason + "); moved it to " +
               Quoted(*movedTo) + " but a fresh store could not be started (" + freshError +
               "); settings of this run will not be saved");
    return nullptr;
  }
  Log::Error("Settings store " + Quoted(file) + " is damaged or unreadable (" + reason + "); moved it to " +
             Quoted(*movedTo) + " and started a fresh store");
  return db;
}

SettingsDatabase::~SettingsDatabase() { Close(); }

SettingsDatabase::Outcome SettingsDatabase::Fail(int code) {
  error_ = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
  if (IsTransient(code)) return Outcome::Unavailable;
  return IsAccessFailure(code) ? Outcome::NotWritable : Outcome::Damaged;
}

bool SettingsDatabase::Prepare(const char* sql, sqlite3_stmt** statement) {
  return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) == SQLITE_OK;
}

SettingsDatabase::Outcome SettingsDatabase::OpenReadOnly(const std::filesystem::path& file, Rows& rows) {
  Outcome outcome = Connect(file, Mode::ReadOnly, rows);
  if (outcome != Outcome::NotWritable) return outcome;
  // Reading a WAL file takes its -shm index, which a folder that cannot be written (or a folder in
  // the companion's place) does not allow. The main file alone is read then, unless a -wal holds
  // changes that this would miss.
  if (LogHoldsChanges(file)) {
    error_ += "; its -wal file holds changes that cannot be read";
    return Outcome::Unavailable;
  }
  Close();
  rows.clear();
  outcome = Connect(file, Mode::Immutable, rows);
  return outcome == Outcome::NotWritable ? Outcome::Unavailable : outcome;
}

SettingsDatabase::Outcome SettingsDatabase::Connect(const std::filesystem::path& file, Mode mode, Rows& rows) {
  readOnly_ = mode != Mode::ReadWrite;
  const std::string name = mode == Mode::Immutable ? ImmutableUri(file) : file.string();
  const int flags = mode == Mode::ReadWrite ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                    : mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY
                                             : SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
  int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK) return Fail(rc);
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kOpenLockWaitMs);
  // Until the file has proved to be ours, closing must not fold a -wal beside it into it: that log
  // may belong to another database, and the pair is moved aside as it was found.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  if (mode == Mode::ReadWrite && sqlite3_db_readonly(db_, "main") == 1) {
    error_ = "the file cannot be written";
    return Outcome::NotWritable;
  }

  // The first real read of the file, which is where a file that is not a database shows.
  bool ownTable = false;
  if (const Outcome schema = CheckOwnTable(ownTable); schema != Outcome::Ok) return schema;

  sqlite3_stmt* pragma = nullptr;
  if (!Prepare("PRAGMA quick_check", &pragma)) return Fail(sqlite3_errcode(db_));
  rc = sqlite3_step(pragma);
  std::string check = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(pragma, 0)) : "";
  sqlite3_finalize(pragma);
  if (rc != SQLITE_ROW) return Fail(rc);
  if (check != "ok") {
    error_ = "integrity check: " + check;
    return Outcome::Damaged;
  }

  if (mode == Mode::ReadWrite) {
    // The journal mode answers with the mode now in force.
    if (!Prepare("PRAGMA journal_mode = WAL", &pragma)) return Fail(sqlite3_errcode(db_));
    rc = sqlite3_step(pragma);
    const bool wal = rc == SQLITE_ROW &&
                     std::string_view(reinterpret_cast<const char*>(sqlite3_column_text(pragma, 0))) == "wal";
    sqlite3_finalize(pragma);
    if (rc != SQLITE_ROW) return Fail(rc);
    if (!wal) {
      error_ = "the write-ahead journal cannot be used";
      return Outcome::Damaged;
    }
    rc = sqlite3_exec(db_, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Fail(rc);
    if (!ownTable) {
      rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK) return Fail(rc);
      ownTable = true;
    }
    if (!Prepare("BEGIN IMMEDIATE", &begin_) || !Prepare("COMMIT", &commit_) || !Prepare("ROLLBACK", &rollback_) ||
        !Prepare(kUpsert, &upsert_) || !Prepare(kDeleteOne, &deleteOne_) || !Prepare(kDeleteAll, &deleteAll_)) {
      return Fail(sqlite3_errcode(db_));
    }
  }
  if (ownTable && !Load(file, rows)) return Fail(sqlite3_errcode(db_));
  if (mode == Mode::ReadWrite) {
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_busy_timeout(db_, 0);
  }
  return Outcome::Ok;
}

// The file is ours when it holds our settings table in our shape, or no table at all (a new file).
// Tables of other names beside ours are left alone; other tables without ours mean the file, or a
// -wal replayed into it, belongs to another database.
SettingsDatabase::Outcome SettingsDatabase::CheckOwnTable(bool& present) {
  present = false;
  sqlite3_stmt* statement = nullptr;
  if (!Prepare("SELECT type, name FROM sqlite_schema", &statement)) return Fail(sqlite3_errcode(db_));
  int others = 0;
  int rc;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    const auto* type = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(statement, 1));
    if (type != nullptr && name != nullptr && std::string_view(type) == "table" && std::string_view(name) == "settings") {
      present = true;
    } else {
      ++others;
    }
  }
  sqlite3_finalize(statement);
  if (rc != SQLITE_DONE) return Fail(rc);
  if (!present) {
    if (others == 0) return Outcome::Ok;
    error_ = "it holds no settings table, only tables of another database";
    return Outcome::Damaged;
  }

  if (!Prepare("SELECT name FROM pragma_table_info('settings')", &statement)) return Fail(sqlite3_errcode(db_));
  std::string columns;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    if (!columns.empty()) columns += ',';
    const auto* column = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    columns += column != nullptr ? column : "";
  }
  sqlite3_finalize(statement);
  if (rc != SQLITE_DONE) return Fail(rc);
  if (columns != kColumns) {
    error_ = "its settings table has the columns (" + columns + "), not (" + kColumns + ")";
    return Outcome::Damaged;
  }
  return Outcome::Ok;
}


bool SettingsDatabase::Load(const std::filesystem::path& file, Rows& rows) {
  sqlite3_stmt* select = nullptr;
  if (!Prepare(kSelectAll, &select)) return false;
  int skipped = 0;
  int rc;
  while ((rc = sqlite3_step(select)) == SQLITE_ROW) {
    const auto* keyText = static_cast<const char*>(sqlite3_column_blob(select, 0));
    std::string key(keyText != nullptr ? keyText : "", static_cast<size_t>(sqlite3_column_bytes(select, 0)));
    const int kind = sqlite3_column_int(select, 1);
    if (kind == static_cast<int>(StoredKind::Int) && sqlite3_column_type(select, 2) == SQLITE_INTEGER) {
      const sqlite3_int64 v = sqlite3_column_int64(select, 2);
      if (v >= INT_MIN && v <= INT_MAX) {
        rows.emplace_back(std::move(key), static_cast<int>(v));
        continue;
      }
    } else if (kind == static_cast<int>(StoredKind::Float) && sqlite3_column_type(select, 2) == SQLITE_INTEGER) {
      const auto bits = static_cast<uint32_t>(sqlite3_column_int64(select, 2));
      rows.emplace_back(std::move(key), engine::compat::bit_cast<float>(bits));
      continue;
    } else if (kind == static_cast<int>(StoredKind::String) && sqlite3_column_type(select, 4) == SQLITE_TEXT) {
      const auto* text = static_cast<const char*>(sqlite3_column_blob(select, 4));
      const auto size = static_cast<size_t>(sqlite3_column_bytes(select, 4));
      rows.emplace_back(std::move(key), std::string(text != nullptr ? text : "", size));
      continue;
    }
    ++skipped;
  }
  sqlite3_finalize(select);
  if (rc != SQLITE_DONE) return false;
  if (skipped > 0) {
    Log::Warning("Settings store " + Quoted(file) + ": skipped " + std::to_string(skipped) +
                 " entries of an unknown form");
  }
  return true;
}

bool SettingsDatabase::Step(sqlite3_stmt* statement) {
  const int rc = sqlite3_step(statement);
  const bool ok = rc == SQLITE_DONE || rc == SQLITE_ROW;
  busy_ = (rc & 0xff) == SQLITE_BUSY;
  if (!ok) error_ = sqlite3_errmsg(db_);
  sqlite3_reset(statement);
  return ok;
}

void SettingsDatabase::SetLockWait(int milliseconds) {
  if (db_ != nullptr) sqlite3_busy_timeout(db_, milliseconds);
}

bool SettingsDatabase::Begin() { return Step(begin_); }

bool SettingsDatabase::DeleteAll() { return Step(deleteAll_); }

bool SettingsDatabase::Write(std::string_view key, const SettingValue& value) {
  if (std::holds_alternative<std::monostate>(value)) {
    BindText(deleteOne_, 1, key);
    return Step(deleteOne_);
  }
  BindText(upsert_, 1, key);
  sqlite3_bind_null(upsert_, 3);
  sqlite3_bind_null(upsert_, 4);
  sqlite3_bind_null(upsert_, 5);
  std::visit(
      [this](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, int>) {
          sqlite3_bind_int(upsert_, 2, static_cast<int>(StoredKind::Int));
          sqlite3_bind_int(upsert_, 3, v);
        } else if constexpr (std::is_same_v<T, float>) {
          sqlite3_bind_int(upsert_, 2, static_cast<int>(StoredKind::Float));
          sqlite3_bind_int64(upsert_, 3, engine::compat::bit_cast<uint32_t>(v));
          sqlite3_bind_double(upsert_, 4, static_cast<double>(v));
        } else if constexpr (std::is_same_v<T, std::string>) {
          sqlite3_bind_int(upsert_, 2, static_cast<int>(StoredKind::String));
          BindText(upsert_, 5, v);
        }
      },
      value);
  return Step(upsert_);
}

bool SettingsDatabase::End() { return Step(commit_); }

void SettingsDatabase::Rollback() {
  if (db_ != nullptr && sqlite3_get_autocommit(db_) == 0) Step(rollback_);
}

void SettingsDatabase::Close() {
  readOnly_ = false;
  for (sqlite3_stmt** statement : {&begin_, &commit_, &rollback_, &upsert_, &deleteOne_, &deleteAll_}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

}  // namespace engine
