#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/settings/SettingsStore.h"
#include "engine/settings/SettingsTestSupport.h"

namespace engine {
namespace {

using test::RawDatabase;
using test::TempFolder;

constexpr int kKeysPerFrame = 24;

std::string Key(const char* prefix, int i) { return prefix + std::to_string(i); }

// A text long enough that a frame spans several database pages.
std::string FrameText(int frame, int i) {
  return "frame " + std::to_string(frame) + " key " + std::to_string(i) + std::string(120, static_cast<char>('a' + frame % 26));
}

// What the child writes in frame `frame`. Every eighth frame starts from DeleteAll, so a crash in
// that commit must show either the whole previous frame or the whole new one, never an empty store.
void WriteFrame(SettingsStore& store, int frame) {
  if (frame % 8 == 0) store.DeleteAll();
  for (int i = 0; i < kKeysPerFrame; ++i) {
    store.SetInt(Key("int", i), frame * 1000 + i);
    store.SetFloat(Key("float", i), static_cast<float>(frame) + static_cast<float>(i) * 0.25f);
    store.SetString(Key("text", i), FrameText(frame, i));
  }
  if (frame % 2 == 0) {
    store.SetInt("even", frame);
  } else {
    store.DeleteKey("even");
  }
  store.SetInt("frame", frame);
}

[[noreturn]] void RunChild(const std::filesystem::path& file, int progressFd) {
  Log::SetConsoleEnabled(false);
  auto store = SettingsStore::OpenFile(file);
  for (int32_t frame = 1;; ++frame) {
    WriteFrame(*store, frame);
    store->Commit();
    if (write(progressFd, &frame, sizeof frame) != sizeof frame) _exit(3);
  }
}

// Reads the last frame number the child reported; returns how many reports were read.
int ReadReports(int fd, int wanted, int32_t& last) {
  int count = 0;
  while (wanted < 0 || count < wanted) {
    int32_t frame = 0;
    const ssize_t n = read(fd, &frame, sizeof frame);
    if (n == sizeof frame) {
      last = frame;
      ++count;
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      break;  // end of pipe: the child is gone
    }
  }
  return count;
}

void ExpectWholeFrame(const SettingsStore& store, int frame) {
  for (int i = 0; i < kKeysPerFrame; ++i) {
    ASSERT_EQ(store.GetInt(Key("int", i)), frame * 1000 + i) << i;
    ASSERT_EQ(store.GetFloat(Key("float", i)), static_cast<float>(frame) + static_cast<float>(i) * 0.25f) << i;
    ASSERT_EQ(store.GetString(Key("text", i)), FrameText(frame, i)) << i;
  }
  EXPECT_EQ(store.HasKey("even"), frame % 2 == 0);
  if (frame % 2 == 0) {
    EXPECT_EQ(store.GetInt("even"), frame);
  }
}

TEST(SettingsStoreCrash, AKilledWriterLeavesEveryCompletedFrameAndASoundFile) {
  Random schedule(20240611);
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE(round);
    TempFolder folder;
    const auto file = folder / "settings.db";
    // Round 0 kills the child before it can report a frame; later rounds after a random number.
    const int framesBeforeKill = round == 0 ? 0 : schedule.Range(1, 400);
    const int extraMicros = schedule.Range(0, 3000);

    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      RunChild(file, fds[1]);
    }
    close(fds[1]);
    int32_t reported = 0;
    ReadReports(fds[0], framesBeforeKill, reported);
    usleep(static_cast<useconds_t>(extraMicros));
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended on its own: " << status;
    ReadReports(fds[0], -1, reported);
    close(fds[0]);

    if (std::filesystem::exists(file)) {
      RawDatabase raw(file);
      EXPECT_EQ(raw.QueryText("PRAGMA integrity_check"), "ok");
    }
    LogCapture log;
    auto store = SettingsStore::OpenFile(file);
    EXPECT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
    const int stored = store->GetInt("frame");
    // The kill may land after a commit and before its report, so one frame more is allowed.
    EXPECT_GE(stored, reported);
    EXPECT_LE(stored, reported + 1);
    if (stored > 0) ExpectWholeFrame(*store, stored);
  }
}

}  // namespace
}  // namespace engine
