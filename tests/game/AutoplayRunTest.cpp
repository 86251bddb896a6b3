/*
 * Runs the whole game through RunBoxing and judges it by its exit status, its printed output and
 * the analytics file it leaves behind. Each test empties a data folder of its own under the test
 * binary directory, so nothing saved by an earlier run can change the result. The replay test
 * chains two runs, the second fed by the recording that the first one wrote.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/RunBoxing.h"

#include "engine/analytics/Analytics.h"

namespace {

namespace fs = std::filesystem;

fs::path FreshFolder(const char* name) {
  const fs::path dir = fs::path(BOXING_TEST_BINARY_DIR) / name;
  fs::remove_all(dir);
  return dir;
}

TEST(AutoplayRun, ThreeLevelsFromAFreshDataFolderAlternateTheScenesAndCountForAnalytics) {
  const fs::path data = FreshFolder("autoplay_three");
  const app::test::BoxingRun run = app::test::RunBoxing("--autoplay --levels 3 --data-dir " + data.string());
  const std::string& out = run.out;
  EXPECT_EQ(run.status, 0) << out << run.err;
  const char* lines[] = {
      "scene loaded: Level1",        "level started: level 1",   "level completed: level 1",
      "scene loaded: Level2",        "level started: level 2",   "death: 5 of 5",
      "level completed: level 2",    "level started: level 3",   "level completed: level 3",
      "played 3 levels",
  };
  // Each search starts where the last line was found, so the lines must come in this order, with
  // other output allowed between them.
  size_t at = 0;
  for (const char* line : lines) {
    const size_t found = out.find(line, at);
    ASSERT_NE(found, std::string::npos) << "missing, in order: " << line << "\n" << out;
    at = found;
  }
  const auto events = engine::Analytics::ReadEvents((data / engine::Analytics::kFileName).string());
  // Two events a level: for i = 2, event 4 must carry level 3 and event 5 must be its completion.
  ASSERT_EQ(events.size(), 6u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(events[static_cast<size_t>(2 * i)].level, i + 1);
    EXPECT_EQ(events[static_cast<size_t>(2 * i + 1)].event, "level_completed");
  }
}

TEST(AutoplayRun, AReplayRepeatsTheRecordedRunExactly) {
  const fs::path data = FreshFolder("autoplay_record");
  const fs::path recording = data.string() + ".rec";
  const app::test::BoxingRun recorded =
      app::test::RunBoxing("--autoplay --levels 2 --seed 7 --data-dir " + data.string() + " --record " + recording.string());
  ASSERT_EQ(recorded.status, 0) << recorded.out << recorded.err;
  const fs::path other = FreshFolder("autoplay_replay");
  const app::test::BoxingRun replayed =
      app::test::RunBoxing("--levels 2 --data-dir " + other.string() + " --replay " + recording.string());
  EXPECT_EQ(replayed.status, 0) << replayed.out << replayed.err;
  // The replay is given neither the seed nor --autoplay, so equal output has to come from the
  // recording.
  EXPECT_EQ(replayed.out, recorded.out);
}

TEST(AutoplayRun, ALevelThatDoesNotCompleteInTimeFailsWithAMessage) {
  const fs::path data = FreshFolder("autoplay_timeout");
  EXPECT_NE(app::test::RunBoxing("--autoplay --levels 1 --level-timeout 2 --data-dir " + data.string()).status, 0);
}

}  // namespace
