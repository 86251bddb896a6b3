/*
 * Checks what SettingsStore::OpenFile does when the path already holds something it cannot use.
 * Damaged bytes, a foreign table or a foreign log are expected to be moved to a numbered name
 * beside the file, with a fresh store taking over the old path. A locked file or a folder stays
 * where it is, and the store then runs without a file. The disk is prepared before LogCapture
 * starts, so the captured lines come from the opens under test.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/log/Log.h"
#include "engine/settings/SettingsStore.h"
#include "engine/settings/SettingsTestSupport.h"

namespace engine {
namespace {

using test::RawDatabase;
using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

class SettingsStoreRecovery : public ::testing::Test {
 protected:
  // The companion suffix goes after the number: Aside(1, "-wal") is settings.db.damaged-1-wal.
  // That is the name SQLite looks for beside settings.db.damaged-1, so a moved database and its
  // log still form a pair.
  std::filesystem::path Aside(int n, const std::string& companion = "") const {
    return file_.string() + ".damaged-" + std::to_string(n) + companion;
  }

  TempFolder folder_;
  std::filesystem::path file_ = folder_ / "settings.db";
};

// Damage the way it meets us: random bytes, a database header over garbage, another program's file.
TEST_F(SettingsStoreRecovery, ADamagedFileIsMovedAsideWithItsCompanionsAndAFreshStoreStarts) {
  struct Case {
    const char* name;
    void (*damage)(const std::filesystem::path&);
  };
  const Case cases[] = {
      {"garbage",
       [](const std::filesystem::path& f) { WriteBytes(f, std::string(5000, '\x5a') + "not a database"); }},
      {"header over garbage",
       [](const std::filesystem::path& f) { WriteBytes(f, std::string("SQLite format 3\0", 16) + std::string(4080, '\x7f')); }},
      {"foreign table",
       [](const std::filesystem::path& f) {
         // A valid SQLite file whose table has the right name but other columns, so only a look at
         // the table's shape can reveal it. The connection closes before the companions are
         // written below.
         RawDatabase other(f);
         other.Exec("CREATE TABLE settings (name TEXT, data BLOB)");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without an empty folder, number 1 would still be taken by the previous case and Aside(1)
    // would name that case's files.
    std::filesystem::remove_all(folder_.Path());
    std::filesystem::create_directories(folder_.Path());
    c.damage(file_);
    WriteBytes(file_.string() + "-wal", "stale log");
    WriteBytes(file_.string() + "-shm", "stale index");
    const std::string original = ReadBytes(file_);

    LogCapture log;
    auto store = SettingsStore::OpenFile(file_);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    EXPECT_NE(log.Lines()[0].text.find('"' + file_.string() + '"'), std::string::npos) << log.Lines()[0].text;
    EXPECT_NE(log.Lines()[0].text.find(Aside(1).string()), std::string::npos) << log.Lines()[0].text;

    EXPECT_TRUE(ReadBytes(Aside(1)) == original);
    EXPECT_EQ(ReadBytes(Aside(1, "-wal")), "stale log");
    // The -shm file is only SQLite's index of the log, rebuilt on open; it moves along all the same.
    EXPECT_TRUE(std::filesystem::exists(Aside(1, "-shm")));

    ASSERT_EQ(store->File(), file_);
    EXPECT_FALSE(store->HasKey("a"));
    store->SetInt("a", 1);
    store.reset();
    log.Clear();
    EXPECT_EQ(SettingsStore::OpenFile(file_)->GetInt("a"), 1);
    EXPECT_TRUE(log.Lines().empty());
  }
}

// SQLite replays any valid log beside a file, whoever wrote it; here the log's tables replace ours.
TEST_F(SettingsStoreRecovery, ALogOfAnotherDatabaseBesideTheStoreIsTreatedAsDamageAndKept) {
  SettingsStore::OpenFile(file_)->SetInt("level", 7);
  const std::string original = ReadBytes(file_);
  // The name must be free, because copy_file below fails on an existing target. With no log left
  // behind, the row just saved is inside the bytes held in original.
  ASSERT_FALSE(std::filesystem::exists(file_.string() + "-wal"));
  {
    const std::filesystem::path otherFile = folder_ / "other.db";
    RawDatabase other(otherFile);
    ASSERT_TRUE(other.Exec("PRAGMA journal_mode = WAL"));
    // With no automatic checkpoint and the connection still open during the copy, the table and
    // its row stay in the log. Closing the last connection would fold the log into other.db and
    // delete it.
    ASSERT_TRUE(other.Exec("PRAGMA wal_autocheckpoint = 0"));
    ASSERT_TRUE(other.Exec("CREATE TABLE scores (points INTEGER)"));
    ASSERT_TRUE(other.Exec("INSERT INTO scores VALUES (42)"));
    std::filesystem::copy_file(otherFile.string() + "-wal", file_.string() + "-wal");
  }
  const std::string foreignLog = ReadBytes(file_.string() + "-wal");

  LogCapture log;
  auto store = SettingsStore::OpenFile(file_);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
  EXPECT_NE(log.Lines()[0].text.find("\"" + file_.string() + "\" is damaged or unreadable (it holds no settings table"),
            std::string::npos)
      << log.Lines()[0].text;
  EXPECT_NE(log.Lines()[0].text.find("moved it to \"" + Aside(1).string() + "\""), std::string::npos) << log.Lines()[0].text;

  // Both halves are kept as they were found: the log was not folded into the moved file.
  EXPECT_TRUE(ReadBytes(Aside(1)) == original);
  EXPECT_TRUE(ReadBytes(Aside(1, "-wal")) == foreignLog);

  // The run keeps a fresh store at the same path, and what it writes is saved.
  ASSERT_EQ(store->File(), file_);
  EXPECT_FALSE(store->ReadOnly());
  EXPECT_FALSE(store->HasKey("level"));
  store->SetInt("level", 1);
  store.reset();
  log.Clear();
  EXPECT_EQ(SettingsStore::OpenFile(file_)->GetInt("level"), 1);
  EXPECT_TRUE(log.Lines().empty());
  // The moved store itself still opens with its rows, the foreign log set apart.
  std::filesystem::remove(Aside(1, "-wal"));
  std::filesystem::remove(Aside(1, "-shm"));
  // With the log still beside it, this open would replay the foreign tables over the rows again.
  EXPECT_EQ(SettingsStore::OpenFile(Aside(1))->GetInt("level"), 7);
}

// The first open gives number 1 to the x file and leaves a fresh store, which the y bytes then
// replace. Number 2 has a log but no database, so the y file has to take 3; under 2 it would be
// paired with a log that is not its own.
TEST_F(SettingsStoreRecovery, EarlierDamagedFilesAreNeverOverwritten) {
  WriteBytes(file_, std::string(4096, 'x'));
  SettingsStore::OpenFile(file_).reset();
  WriteBytes(file_, std::string(4096, 'y'));
  // A companion alone also takes a number.
  WriteBytes(Aside(2, "-wal"), "left by hand");

  LogCapture log;
  SettingsStore::OpenFile(file_).reset();
  EXPECT_EQ(log.Count("damaged"), 1);
  EXPECT_EQ(ReadBytes(Aside(1)), std::string(4096, 'x'));
  EXPECT_EQ(ReadBytes(Aside(2, "-wal")), "left by hand");
  EXPECT_FALSE(std::filesystem::exists(Aside(2)));
  EXPECT_EQ(ReadBytes(Aside(3)), std::string(4096, 'y'));
}

TEST_F(SettingsStoreRecovery, AFileLockedByAnotherProgramIsLeftAloneAndTheRunKeepsSettingsInMemory) {
  RawDatabase other(file_);
  ASSERT_TRUE(other.Exec("CREATE TABLE settings (key TEXT PRIMARY KEY) WITHOUT ROWID"));
  // This database is in SQLite's default rollback-journal mode, where an exclusive transaction
  // blocks readers too. The store therefore cannot look at the tables, and a lock must not be
  // taken for damage.
  ASSERT_TRUE(other.Exec("BEGIN EXCLUSIVE"));
  const std::string before = ReadBytes(file_);

  LogCapture log;
  auto store = SettingsStore::OpenFile(file_);
  EXPECT_EQ(log.Count("cannot be opened"), 1);
  EXPECT_TRUE(store->File().empty());
  EXPECT_FALSE(std::filesystem::exists(Aside(1)));
  EXPECT_EQ(ReadBytes(file_), before);

  // Without a file the store still accepts writes and commits, and reads the values back.
  store->SetInt("a", 3);
  store->Commit();
  EXPECT_EQ(store->GetInt("a"), 3);
}

TEST_F(SettingsStoreRecovery, AFolderInTheWayIsReportedButNotMoved) {
  std::filesystem::create_directories(file_ / "inside");
  LogCapture log;
  auto store = SettingsStore::OpenFile(file_);
  EXPECT_EQ(log.Count("cannot be opened"), 1);
  EXPECT_TRUE(std::filesystem::is_directory(file_ / "inside"));
  EXPECT_FALSE(std::filesystem::exists(Aside(1)));
  EXPECT_TRUE(store->File().empty());
}

}  // namespace
}  // namespace engine
