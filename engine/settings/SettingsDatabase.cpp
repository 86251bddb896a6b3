#include "engine/settings/SettingsDatabase.h"

#include <sqlite3.h>

#include <bit>
#include <climits>
#include <cstdint>
#include <optional>
#include <system_error>
#include <type_traits>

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

// A commit waits this long for a lock held by another connection before giving up for this frame.
constexpr int kBusyTimeoutMs = 200;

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

bool Exists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// Quote characters, not one-character strings: GCC 12 at -O3 reports a false overlap
// (-Wrestrict) for "\"" + a temporary string.
std::string Quoted(const std::filesystem::path& path) { return '"' + path.string() + '"'; }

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
  Outcome outcome = db->Connect(file, rows);
  if (outcome == Outcome::Ok) return db;

  const std::string reason = db->error_;
  rows.clear();
  if (outcome == Outcome::Unavailable || !existed) {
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
  outcome = db->Connect(file, rows);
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
  return IsTransient(code) ? Outcome::Unavailable : Outcome::Damaged;
}

bool SettingsDatabase::Prepare(const char* sql, sqlite3_stmt** statement) {
  return sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr) == SQLITE_OK;
}

SettingsDatabase::Outcome SettingsDatabase::Connect(const std::filesystem::path& file, Rows& rows) {
  int rc = sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return Fail(rc);
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  if (sqlite3_db_readonly(db_, "main") == 1) {
    error_ = "the file cannot be written";
    return Outcome::Damaged;
  }

  // The journal mode answers with the mode now in force; reading it is also the first real read
  // of the file, which is where a file that is not a database shows.
  sqlite3_stmt* pragma = nullptr;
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

  if (!Prepare("PRAGMA quick_check", &pragma)) return Fail(sqlite3_errcode(db_));
  rc = sqlite3_step(pragma);
  std::string check = rc == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(pragma, 0)) : "";
  sqlite3_finalize(pragma);
  if (rc != SQLITE_ROW) return Fail(rc);
  if (check != "ok") {
    error_ = "integrity check: " + check;
    return Outcome::Damaged;
  }

  rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return Fail(rc);
  // A table of another shape under our name makes these fail: the file is not ours to read.
  if (!Prepare("BEGIN IMMEDIATE", &begin_) || !Prepare("COMMIT", &commit_) || !Prepare("ROLLBACK", &rollback_) ||
      !Prepare(kUpsert, &upsert_) || !Prepare(kDeleteOne, &deleteOne_) || !Prepare(kDeleteAll, &deleteAll_)) {
    return Fail(sqlite3_errcode(db_));
  }
  if (!Load(file, rows)) return Fail(sqlite3_errcode(db_));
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
      rows.emplace_back(std::move(key), std::bit_cast<float>(bits));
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
  if (!ok) error_ = sqlite3_errmsg(db_);
  sqlite3_reset(statement);
  return ok;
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
          sqlite3_bind_int64(upsert_, 3, std::bit_cast<uint32_t>(v));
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
  for (sqlite3_stmt** statement : {&begin_, &commit_, &rollback_, &upsert_, &deleteOne_, &deleteAll_}) {
    sqlite3_finalize(*statement);
    *statement = nullptr;
  }
  sqlite3_close_v2(db_);
  db_ = nullptr;
}

}  // namespace engine
