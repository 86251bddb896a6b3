/*
 * Checks what a settings store keeps, logs and reports when its changes cannot reach the file,
 * because the file or folder is blocked or another process holds SQLite's write lock. The fixture
 * leaves a file with two rows, and its tests then compare what the store returns from memory with
 * what the file holds. A forked helper takes and drops the lock on one-byte messages sent over two
 * pipes. It has to be constructed before the test opens its own store.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/settings/SettingsStore.h"
#include "engine/settings/SettingsTestSupport.h"

namespace engine {
namespace {

using test::RawDatabase;
using test::ReadBytes;
using test::TempFolder;
using test::Unwritable;

class SettingsStoreAccess : public ::testing::Test {
 protected:
  // No Commit is called here: the tests rely on the store's destruction at the end of SetUp to put
  // both rows into the file.
  void SetUp() override {
    auto store = SettingsStore::OpenFile(file_);
    store->SetInt("level", 7);
    store->SetString("name", "Ada");
  }

  std::filesystem::path Aside() const { return file_.string() + ".damaged-1"; }

  TempFolder folder_;
  std::filesystem::path file_ = folder_ / "settings.db";
};

// Root is not stopped by permission bits, so there the file or folder is made immutable instead:
// as root the "read-only file" case is the immutable file.
TEST_F(SettingsStoreAccess, ASoundFileThatCannotBeWrittenIsReadAsItStandsAndSaysSoOnce) {
  struct Case {
    const char* name;
    // Returns the guard that keeps the file blocked, or null where there is nothing to hold, as
    // with the "-wal" folder, which is removed by hand further down.
    std::function<std::unique_ptr<Unwritable>(const std::filesystem::path& file)> block;
  };
  const Case cases[] = {
      {"read-only file", [](const std::filesystem::path& f) { return std::make_unique<Unwritable>(f); }},
      {"read-only folder", [](const std::filesystem::path& f) { return std::make_unique<Unwritable>(f.parent_path()); }},
      {"folder named like the -wal file",
       [](const std::filesystem::path& f) {
         std::filesystem::create_directory(f.string() + "-wal");
         return std::unique_ptr<Unwritable>();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string before = ReadBytes(file_);
    {
      // The guard outlives the store opened below, which is reset before this scope ends. The
      // reopening after the scope needs the block lifted, since it expects a writable store.
      const std::unique_ptr<Unwritable> blocked = c.block(file_);
      // Null counts as blocked, so only a guard that failed skips. The skip returns from the whole
      // test, leaving out the cases after this one too.
      if (blocked && !blocked->Made()) GTEST_SKIP() << "cannot make " << c.name << " here";

      LogCapture log;
      auto store = SettingsStore::OpenFile(file_);
      ASSERT_EQ(log.Lines().size(), 1u);
      EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
      EXPECT_NE(log.Lines()[0].text.find("\"" + file_.string() + "\" cannot be written"), std::string::npos)
          << log.Lines()[0].text;
      EXPECT_NE(log.Lines()[0].text.find("changes of this run will not be saved"), std::string::npos)
          << log.Lines()[0].text;
      EXPECT_TRUE(store->ReadOnly());
      EXPECT_EQ(store->GetInt("level"), 7);
      EXPECT_EQ(store->GetString("name"), "Ada");
      // A file that cannot be written must not be taken for a damaged one and moved aside.
      EXPECT_FALSE(std::filesystem::exists(Aside()));

      // The run goes on in memory; frames commit without a word.
      store->SetInt("level", 8);
      for (int frame = 0; frame < 3; ++frame) store->Commit();
      EXPECT_EQ(store->GetInt("level"), 8);
      EXPECT_EQ(log.Lines().size(), 1u);
      EXPECT_TRUE(store->HasUnsavedChanges());
      EXPECT_FALSE(store->SaveBeforeExit());
      EXPECT_EQ(log.Count("unsaved changes were lost"), 1);
      // SaveBeforeExit has already reported the loss, so destroying the store must not report it
      // again.
      store.reset();
      EXPECT_EQ(log.Count("unsaved changes were lost"), 1);
    }
    EXPECT_EQ(ReadBytes(file_), before);
    std::error_code ec;
    std::filesystem::remove(file_.string() + "-wal", ec);

    LogCapture log;
    auto again = SettingsStore::OpenFile(file_);
    // The streamed text is evaluated only if the expectation fails, which is when there is a first
    // line to index.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
    EXPECT_FALSE(again->ReadOnly());
    EXPECT_EQ(again->GetInt("level"), 7);
  }
}

// Another process that takes the write lock when told to and lets go when told to. It is forked
// before this process opens the file: SQLite's lock bookkeeping must not be copied into it.
class LockHolder {
 public:
  explicit LockHolder(const std::filesystem::path& file) {
    int toChild[2];
    int toParent[2];
    // On failure pid_ stays -1, which makes Lock and Release return false.
    if (pipe(toChild) != 0 || pipe(toParent) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      // Each process closes the pipe ends it does not use. Otherwise the child would hold its own
      // write end open and its read would never see the end of the pipe if the parent went away.
      close(toChild[1]);
      close(toParent[0]);
      char byte = 0;
      // Waits here with the database still unopened until Lock sends a byte; its arrival matters,
      // not its value.
      if (read(toChild[0], &byte, 1) != 1) _exit(3);
      {
        RawDatabase other(file);
        // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the
        // first write. The inserted row later proves that this transaction was committed.
        const bool locked = other.Exec("BEGIN IMMEDIATE") &&
                            other.Exec("INSERT INTO settings (key, kind, int_value) VALUES ('other', 1, 1)");
        byte = locked ? 'L' : 'F';
        if (write(toParent[1], &byte, 1) != 1) _exit(4);
        if (read(toChild[0], &byte, 1) != 1) _exit(5);
        if (!other.Exec("COMMIT")) _exit(6);
      }
      // Ends without running the exit handlers or flushing the stdio buffers copied from the test
      // process.
      _exit(0);
    }
    close(toChild[0]);
    close(toParent[1]);
    toChild_ = toChild[1];
    fromChild_ = toParent[0];
  }
  ~LockHolder() { Release(); }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;

  // Blocks until the child answers, so true means the lock is already held. If the child dies
  // first, read returns 0 and the result is false.
  bool Lock() {
    char byte = 'L';
    if (pid_ <= 0 || write(toChild_, &byte, 1) != 1) return false;
    return read(fromChild_, &byte, 1) == 1 && byte == 'L';
  }

  // Returns whether the other process committed and ended cleanly.
  bool Release() {
    if (pid_ <= 0) return false;
    const char byte = 'R';
    const bool told = write(toChild_, &byte, 1) == 1;
    // The byte already written stays readable after the close, so the child still gets its order
    // to commit.
    close(toChild_);
    close(fromChild_);
    int status = 0;
    const bool ended = waitpid(pid_, &status, 0) == pid_;
    // Makes a second call return at once, so the destructor does nothing after an explicit
    // Release.
    pid_ = -1;
    return told && ended && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

 private:
  pid_t pid_ = -1;
  int toChild_ = -1;
  int fromChild_ = -1;
};

struct FrameWriter : ComponentOf<FrameWriter> {
  // The value differs from frame to frame, so each commit has a change to write.
  void OnUpdate() override { CurrentSettings().SetInt("frame", static_cast<int>(GetEngine().GetTime().FrameCount())); }
};

TEST_F(SettingsStoreAccess, ALockHeldByAnotherProcessDefersCommitsAndTheRowsLandOnceItIsReleased) {
  LockHolder other(file_);
  Engine engine;
  Application& app = Application::Install(engine, {.dataFolder = folder_.Path()});
  SettingsStore& store = app.Settings();
  ASSERT_EQ(store.File(), file_);
  engine.CreateObject("writer").AddComponent<FrameWriter>();
  ASSERT_TRUE(other.Lock());
  LogCapture log;
  // Each frame's commit finds the lock and returns at once instead of waiting for it.
  engine.RunFrames(120);
  EXPECT_EQ(store.GetInt("frame"), 120);
  EXPECT_TRUE(store.CommitDeferred());
  EXPECT_TRUE(store.HasUnsavedChanges());
  EXPECT_EQ(log.Count("could not save changes (it is locked by another program)"), 1);
  {
    RawDatabase outside(file_);
    // No row is visible from a second connection, so the 120 read above came from the store's
    // memory.
    EXPECT_EQ(outside.QueryText("SELECT count(*) FROM settings WHERE key = 'frame'"), "0");
  }

  ASSERT_TRUE(other.Release());
  engine.RunFrames(1);
  EXPECT_FALSE(store.CommitDeferred());
  EXPECT_FALSE(store.HasUnsavedChanges());
  EXPECT_EQ(log.Count("saved the changes held back"), 1);
  RawDatabase outside(file_);
  // The first frame after the release sets 121 over the held back 120, and only the latest value
  // is stored.
  EXPECT_EQ(outside.QueryText("SELECT int_value FROM settings WHERE key = 'frame'"), "121");
  EXPECT_EQ(outside.QueryText("SELECT int_value FROM settings WHERE key = 'level'"), "7");
  EXPECT_EQ(outside.QueryText("SELECT int_value FROM settings WHERE key = 'other'"), "1");
}

TEST_F(SettingsStoreAccess, ALockStillHeldAtExitLosesTheChangesAndSaysSoOnce) {
  LockHolder other(file_);
  auto store = SettingsStore::OpenFile(file_);
  ASSERT_TRUE(other.Lock());
  LogCapture log;
  store->SetInt("level", 9);
  store->Commit();
  EXPECT_TRUE(store->CommitDeferred());
  EXPECT_FALSE(store->SaveBeforeExit());
  EXPECT_TRUE(store->HasUnsavedChanges());
  EXPECT_EQ(log.Count("unsaved changes were lost (1 changed key; it is locked by another program)"), 1);
  store.reset();
  EXPECT_EQ(log.Count("unsaved changes were lost"), 1);
  ASSERT_TRUE(other.Release());
  // The 9 never reached the file, so a new store finds the 7 written by SetUp.
  EXPECT_EQ(SettingsStore::OpenFile(file_)->GetInt("level"), 7);
}

TEST(SettingsStoreExit, OnlyAStoreMeantToBeSavedCanLoseChanges) {
  auto memory = SettingsStore::InMemory();
  memory->SetInt("a", 1);
  // A store without a file has nothing to lose: it reports no unsaved changes even after a SetInt,
  // and SaveBeforeExit succeeds.
  EXPECT_FALSE(memory->HasUnsavedChanges());
  EXPECT_TRUE(memory->SaveBeforeExit());

  TempFolder folder;
  auto store = SettingsStore::OpenFile(folder / "settings.db");
  store->SetInt("a", 1);
  EXPECT_TRUE(store->HasUnsavedChanges());
  EXPECT_TRUE(store->SaveBeforeExit());
  EXPECT_FALSE(store->HasUnsavedChanges());
}

}  // namespace
}  // namespace engine
