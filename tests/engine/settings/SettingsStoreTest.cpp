/*
 * Checks the ordinary behaviour of SettingsStore: typed reads with defaults, pending changes,
 * deletion, and what survives closing and opening a file. The plain tests use a store in memory,
 * while the fixture gives each of its tests a temporary file. A write or delete must be visible to
 * the same store at once but reach the file only at a commit, which closing the store also
 * performs. Some file tests open a RawDatabase on the same path to see what another connection
 * sees, to plant rows, or to block a commit.
 */
#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/log/Log.h"
#include "engine/settings/SettingsStore.h"
#include "engine/settings/SettingsTestSupport.h"

namespace engine {
namespace {

using test::RawDatabase;
using test::TempFolder;

class SettingsStoreFile : public ::testing::Test {
 protected:
  std::unique_ptr<SettingsStore> Open() { return SettingsStore::OpenFile(file_); }

  // Closes the store (committing what is pending) and opens the file again.
  std::unique_ptr<SettingsStore> Reopen(std::unique_ptr<SettingsStore>& store) {
    // The old store must be gone before the next one opens: its destructor commits, and the new
    // object can then know only what the file holds. Callers assign the result back to the same
    // pointer, which is empty by that time.
    store.reset();
    return Open();
  }

  TempFolder folder_;
  std::filesystem::path file_ = folder_ / "settings.db";
};

enum class Kind { Int, Float, String };

void Write(SettingsStore& store, Kind kind) {
  switch (kind) {
    case Kind::Int: store.SetInt("k", 7); break;
    case Kind::Float: store.SetFloat("k", 2.5f); break;
    case Kind::String: store.SetString("k", "seven"); break;
  }
}

TEST(SettingsStore, EachReaderSeesOnlyItsOwnKindAndOtherwiseItsDefault) {
  struct Case {
    Kind written;
    int asInt;
    float asFloat;
    std::string asString;
  };
  // The values -1, -1.0 and "none" are the defaults passed to the readers below, so they mark the
  // columns where a reader must not see the value. Nothing is converted: a stored 2.5 read as an
  // int gives -1, not 2.
  const Case cases[] = {
      {Kind::Int, 7, -1.0f, "none"},
      {Kind::Float, -1, 2.5f, "none"},
      {Kind::String, -1, -1.0f, "seven"},
  };
  for (const Case& c : cases) {
    auto store = SettingsStore::InMemory();
    Write(*store, c.written);
    // The first pass reads the value while it is pending, the second after Commit, and both must
    // answer alike. The trace number joins the two: a Float after its commit shows as 11.
    for (int committed = 0; committed < 2; ++committed) {
      SCOPED_TRACE(static_cast<int>(c.written) * 10 + committed);
      EXPECT_EQ(store->GetInt("k", -1), c.asInt);
      EXPECT_EQ(store->GetFloat("k", -1.0f), c.asFloat);
      EXPECT_EQ(store->GetString("k", "none"), c.asString);
      const std::string* inPlace = store->FindString("k");
      EXPECT_EQ(inPlace ? *inPlace : std::string("none"), c.asString);
      EXPECT_TRUE(store->HasKey("k"));
      store->Commit();
    }
  }
}

TEST(SettingsStore, MissingKeysGiveTheReadersDefaults) {
  auto store = SettingsStore::InMemory();
  EXPECT_EQ(store->GetInt("absent"), 0);
  EXPECT_EQ(store->GetFloat("absent"), 0.0f);
  EXPECT_EQ(store->GetString("absent"), "");
  EXPECT_EQ(store->FindString("absent"), nullptr);
  EXPECT_EQ(store->GetInt("absent", 3), 3);
  EXPECT_FALSE(store->HasKey("absent"));
}

TEST(SettingsStore, RewritingAKeyWithAnotherKindReplacesTheKind) {
  auto store = SettingsStore::InMemory();
  // Committing first means the string has to replace a value already saved under another kind, not
  // just a pending one.
  store->SetInt("k", 1);
  store->Commit();
  store->SetString("k", "text");
  EXPECT_EQ(store->GetInt("k", -1), -1);
  EXPECT_EQ(store->GetString("k"), "text");
}

TEST(SettingsStore, DeleteKeyAndDeleteAllActAtOnceBeforeOrAfterCommit) {
  for (bool commitFirst : {false, true}) {
    SCOPED_TRACE(commitFirst);
    auto store = SettingsStore::InMemory();
    store->SetInt("a", 1);
    store->SetString("b", "x");
    if (commitFirst) store->Commit();

    store->DeleteKey("a");
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("a", -1), -1);
    EXPECT_TRUE(store->HasKey("b"));

    store->SetInt("a", 2);
    EXPECT_EQ(store->GetInt("a"), 2);

    store->DeleteAll();
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_FALSE(store->HasKey("b"));
    store->SetInt("c", 3);
    store->Commit();
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("c"), 3);
  }
}

TEST(SettingsStore, PendingChangesFollowWritesDeletesAndCommits) {
  auto store = SettingsStore::InMemory();
  EXPECT_FALSE(store->HasPendingChanges());
  store->SetInt("a", 1);
  EXPECT_TRUE(store->HasPendingChanges());
  store->Commit();
  EXPECT_FALSE(store->HasPendingChanges());

  // Writing what a key already holds changes nothing, so the frame needs no commit.
  store->SetInt("a", 1);
  EXPECT_FALSE(store->HasPendingChanges());
  store->DeleteKey("never-written");
  EXPECT_FALSE(store->HasPendingChanges());

  store->DeleteKey("a");
  EXPECT_TRUE(store->HasPendingChanges());
  store->Commit();
  EXPECT_FALSE(store->HasPendingChanges());

  // The store is already empty at this point, yet DeleteAll still counts as a change to commit,
  // unlike DeleteKey on an unknown key.
  store->DeleteAll();
  EXPECT_TRUE(store->HasPendingChanges());
  store->Commit();
  EXPECT_FALSE(store->HasPendingChanges());
}

TEST(SettingsStore, InMemoryStoreHasNoFile) { EXPECT_TRUE(SettingsStore::InMemory()->File().empty()); }

TEST_F(SettingsStoreFile, ValuesSurviveReopenExactly) {
  // The explicit length keeps the bytes after the NUL; without it the constructor would stop at
  // "a".
  const std::string withNul("a\0b", 3);
  auto store = Open();
  ASSERT_EQ(store->File(), file_);
  store->SetInt("int.min", INT_MIN);
  store->SetInt("int.max", INT_MAX);
  store->SetFloat("float.small", 1e-45f);
  store->SetFloat("float.negzero", -0.0f);
  store->SetFloat("float.inf", -std::numeric_limits<float>::infinity());
  // SQLite turns a NaN bound as a floating-point value into NULL, so this entry would be lost if
  // it were stored that way.
  store->SetFloat("float.nan", std::numeric_limits<float>::quiet_NaN());
  store->SetFloat("float.third", 1.0f / 3.0f);
  store->SetString("text.empty", "");
  store->SetString("text.nul", withNul);
  store->SetString("text.utf8", "K\xC3\xB6nig \xE2\x9C\x93");
  store->SetString("text.quote", "'); DROP TABLE settings; --");
  store->SetInt("", 5);
  store->SetInt(withNul, 6);
  store->Commit();

  store = Reopen(store);
  EXPECT_EQ(store->GetInt("int.min"), INT_MIN);
  EXPECT_EQ(store->GetInt("int.max"), INT_MAX);
  EXPECT_EQ(store->GetFloat("float.small"), 1e-45f);
  // Negative zero compares equal to zero, so only the sign bit tells them apart. The default of
  // 1.0 has that bit clear and would fail the check.
  EXPECT_TRUE(std::signbit(store->GetFloat("float.negzero", 1.0f)));
  EXPECT_EQ(store->GetFloat("float.inf"), -std::numeric_limits<float>::infinity());
  EXPECT_TRUE(std::isnan(store->GetFloat("float.nan")));
  EXPECT_EQ(store->GetFloat("float.third"), 1.0f / 3.0f);
  EXPECT_TRUE(store->HasKey("text.empty"));
  EXPECT_EQ(store->GetString("text.empty", "default"), "");
  EXPECT_EQ(store->GetString("text.nul"), withNul);
  EXPECT_EQ(store->GetString("text.utf8"), "K\xC3\xB6nig \xE2\x9C\x93");
  EXPECT_EQ(store->GetString("text.quote"), "'); DROP TABLE settings; --");
  EXPECT_EQ(store->GetInt(""), 5);
  EXPECT_EQ(store->GetInt(withNul), 6);
  // A key cut at its NUL would have been saved as "a" and would give 6 here.
  EXPECT_EQ(store->GetInt(std::string("a")), 0);
}

TEST_F(SettingsStoreFile, KindsSurviveReopen) {
  auto store = Open();
  // The same four goes in as an int, a float and text, so after loading only the saved kind can
  // tell the entries apart.
  store->SetInt("i", 4);
  store->SetFloat("f", 4.0f);
  store->SetString("s", "4");
  store->Commit();
  store = Reopen(store);
  EXPECT_EQ(store->GetInt("i"), 4);
  EXPECT_EQ(store->GetFloat("i", -1.0f), -1.0f);
  EXPECT_EQ(store->GetFloat("f"), 4.0f);
  EXPECT_EQ(store->GetInt("f", -1), -1);
  EXPECT_EQ(store->GetString("s"), "4");
  EXPECT_EQ(store->GetInt("s", -1), -1);
}

TEST_F(SettingsStoreFile, WritesReachTheFileOnlyAtCommit) {
  auto store = Open();
  RawDatabase outside(file_);
  store->SetInt("a", 1);
  store->SetString("b", "x");
  // QueryText gives "" when a query fails, so "0" also shows that opening the store has already
  // created the table.
  EXPECT_EQ(outside.QueryText("SELECT COUNT(*) FROM settings"), "0");
  store->Commit();
  EXPECT_EQ(outside.QueryText("SELECT COUNT(*) FROM settings"), "2");
  EXPECT_EQ(outside.QueryText("PRAGMA journal_mode"), "wal");
}

TEST_F(SettingsStoreFile, DeletesReachTheFile) {
  auto store = Open();
  store->SetInt("keep", 1);
  store->SetInt("gone", 2);
  store->SetInt("never", 3);
  store->Commit();
  store->DeleteKey("gone");
  store->SetInt("late", 4);
  store->DeleteKey("late");
  store = Reopen(store);
  EXPECT_EQ(store->GetInt("keep"), 1);
  EXPECT_FALSE(store->HasKey("gone"));
  EXPECT_FALSE(store->HasKey("late"));

  // DeleteAll must wipe what came before it and spare what comes after: "after" survives here,
  // while "before" in the next block does not.
  store->DeleteAll();
  store->SetInt("after", 5);
  store = Reopen(store);
  EXPECT_FALSE(store->HasKey("keep"));
  EXPECT_FALSE(store->HasKey("never"));
  EXPECT_EQ(store->GetInt("after"), 5);

  store->SetInt("before", 6);
  store->DeleteAll();
  store = Reopen(store);
  EXPECT_FALSE(store->HasKey("before"));
  EXPECT_FALSE(store->HasKey("after"));
}

TEST_F(SettingsStoreFile, ClosingTheStoreCommitsWhatIsPending) {
  auto store = Open();
  store->SetInt("a", 9);
  EXPECT_TRUE(store->HasPendingChanges());
  store = Reopen(store);
  EXPECT_EQ(store->GetInt("a"), 9);
}

TEST_F(SettingsStoreFile, OpenCreatesMissingFolders) {
  const auto nested = folder_ / "one" / "two" / "settings.db";
  {
    auto store = SettingsStore::OpenFile(nested);
    EXPECT_EQ(store->File(), nested);
    store->SetInt("a", 1);
  }
  EXPECT_EQ(SettingsStore::OpenFile(nested)->GetInt("a"), 1);
}

TEST_F(SettingsStoreFile, EntriesOfAnUnknownFormAreSkippedWithAWarning) {
  // Opening and closing once creates the table that the raw insert below needs.
  Open().reset();
  {
    RawDatabase outside(file_);
    // These rows bypass the store: one is well formed, one has kind 9, and one has the int kind
    // but a NULL int_value. The last two make up the 2 in the expected warning, and neither stops
    // "good" from loading.
    ASSERT_TRUE(outside.Exec("INSERT INTO settings (key, kind, int_value) VALUES ('good', 1, 5), ('odd', 9, 1), "
                             "('nulled', 1, NULL)"));
  }
  LogCapture log;
  auto store = Open();
  EXPECT_EQ(store->GetInt("good"), 5);
  EXPECT_FALSE(store->HasKey("odd"));
  EXPECT_FALSE(store->HasKey("nulled"));
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "skipped 2 entries"));
}

TEST_F(SettingsStoreFile, AFailedCommitIsReportedOnceAndRetried) {
  auto store = Open();
  RawDatabase outside(file_);
  ASSERT_TRUE(outside.Exec("BEGIN IMMEDIATE"));  // holds the write lock
  LogCapture log;
  store->SetInt("a", 1);
  store->Commit();
  store->SetInt("b", 2);
  store->Commit();
  // Both commits fail against the lock, but the failure is logged once and both writes stay
  // pending. After the other connection lets go, a single Commit has to save "a" and "b" together.
  EXPECT_EQ(log.Count("could not save changes"), 1);
  EXPECT_TRUE(store->HasPendingChanges());

  ASSERT_TRUE(outside.Exec("COMMIT"));
  store->Commit();
  EXPECT_FALSE(store->HasPendingChanges());
  store = Reopen(store);
  EXPECT_EQ(store->GetInt("a"), 1);
  EXPECT_EQ(store->GetInt("b"), 2);
}

}  // namespace
}  // namespace engine
