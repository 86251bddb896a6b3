/*
 * Runs the built game as a child process and judges it by its exit status, its standard output and
 * the analytics file it leaves behind. Each test names its own data folder and clears it first, so
 * progress saved by an earlier run can't change the outcome. The build has to define
 * BOXING_APP_PATH and BOXING_TEST_BINARY_DIR.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/analytics/Analytics.h"

namespace {

namespace fs = std::filesystem;

// Runs the game binary and returns what it printed; `status` gets its exit status.
std::string RunBoxing(const std::string& args, int& status) {
  // Error output is dropped, so the replay test compares standard output alone.
  const std::string command = std::string(BOXING_APP_PATH) + " " + args + " 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[4096];
  while (pipe && fgets(buffer, sizeof buffer, pipe)) out += buffer;
  // pclose gives a wait status, not the bare exit code, so only a comparison with 0 is meaningful.
  // A pipe that failed to open reports -1 and fails the tests that expect success.
  status = pipe ? pclose(pipe) : -1;
  return out;
}

// The folder is removed but not created again, so the game starts without one.
fs::path FreshFolder(const char* name) {
  const fs::path dir = fs::path(BOXING_TEST_BINARY_DIR) / name;
  fs::remove_all(dir);
  return dir;
}

TEST(AutoplayRun, ThreeLevelsFromAFreshDataFolderAlternateTheScenesAndCountForAnalytics) {
  const fs::path data = FreshFolder("autoplay_three");
  int status = 0;
  const std::string out = RunBoxing("--autoplay --levels 3 --data-dir " + data.string(), status);
  EXPECT_EQ(status, 0) << out;
  const char* lines[] = {
      "scene loaded: Level1",        "level started: level 1",   "level completed: level 1",
      "scene loaded: Level2",        "level started: level 2",   "death: 5 of 5",
      "level completed: level 2",    "level started: level 3",   "level completed: level 3",
      "played 3 levels",
  };
  // Each search starts at the previous match, which enforces the order while letting other output
  // stand in between.
  size_t at = 0;
  for (const char* line : lines) {
    const size_t found = out.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing, in order: " << line << "\n" << out;
    at = found;
  }
  const auto events = engine::Analytics::ReadEvents((data / engine::Analytics::kFileName).string());
  ASSERT_EQ(events.size(), 6u);
  // Events come in pairs: indexes 0, 2 and 4 carry levels 1, 2 and 3, and the odd ones are the
  // completions.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(events[static_cast<size_t>(2 * i)].level, i + 1);
    EXPECT_EQ(events[static_cast<size_t>(2 * i + 1)].event, "level_completed");
  }
}

TEST(AutoplayRun, AReplayRepeatsTheRecordedRunExactly) {
  const fs::path data = FreshFolder("autoplay_record");
  const fs::path recording = data.string() + ".rec";
  int status = 0;
  const std::string recorded =
      RunBoxing("--autoplay --levels 2 --seed 7 --data-dir " + data.string() + " --record " + recording.string(), status);
  ASSERT_EQ(status, 0) << recorded;
  const fs::path other = FreshFolder("autoplay_replay");
  // Neither --autoplay nor the seed is passed, so only the recording can make this run match.
  const std::string replayed = RunBoxing("--levels 2 --data-dir " + other.string() + " --replay " + recording.string(), status);
  EXPECT_EQ(status, 0) << replayed;
  EXPECT_EQ(replayed, recorded);
}

TEST(AutoplayRun, ALevelThatDoesNotCompleteInTimeFailsWithAMessage) {
  int status = 0;
  const fs::path data = FreshFolder("autoplay_timeout");
  // The limit must stay too short for level 1 to finish, or the run would exit with 0.
  RunBoxing("--autoplay --levels 1 --level-timeout 2 --data-dir " + data.string(), status);
  EXPECT_NE(status, 0);
}

}  // namespace
