// Failures of a run are never reported as success: what cannot be written, used or read stops the
// run before it starts (status 2) or ends it with a non-zero status when it fails midway.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "RunBoxing.h"

namespace app::test {
namespace {

// Each path fails in its own way: /dev/full opens but reports no space on writing, /proc accepts
// no new files, and / is a directory. Opening the file is therefore not proof enough; the runner
// has to try a write before the first frame.
TEST(RunnerFailures, ARecordingThatCannotBeWrittenStopsTheRunBeforeItStarts) {
  // The leading space matters, because this is appended straight after the recording's path.
  const std::string data = " --data-dir " + FreshPath("record-fail").string();
  for (const char* path : {"/dev/full", "/proc/boxing.rec", "/"}) {
    const BoxingRun run = RunBoxing(std::string("--autoplay --record ") + path + data);
    EXPECT_EQ(run.status, 2) << path << "\n" << run.err;
    EXPECT_NE(run.err.find("cannot write the recording"), std::string::npos) << run.err;
    // An empty stdout shows that not even the start scene was loaded.
    EXPECT_EQ(run.out, "");
  }
}

// An explicit --data-dir that cannot be used stops the run with status 2, so here the folder is
// spoiled through the environment instead.
TEST(RunnerFailures, ARecordingWhoseWritesFailMidwayEndsTheRunWithAFailure) {
  // The file-size limit lets the header through and fails a later write (EFBIG, the signal ignored).
  // The data folder is left unusable on purpose, so the settings live in memory and write nothing.
  const std::string rec = FreshPath("midway.rec").string();
  // The trap and the limit act on the shell and are inherited by the runner, while XDG_DATA_HOME
  // is set for the runner alone. Without the trap, SIGXFSZ would kill the process and no exit
  // status 1 could be seen.
  const BoxingRun run = RunBoxing("--autoplay --levels 2 --record " + rec,
                                  "trap '' XFSZ; ulimit -f 8; XDG_DATA_HOME=/proc/no-data-here");
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  EXPECT_NE(run.err.find("could not be written"), std::string::npos) << run.err;
  // The summary starts with "played", so its absence means that no success was announced.
  EXPECT_EQ(run.out.find("played"), std::string::npos) << run.out;
}

TEST(RunnerFailures, AnExplicitDataFolderThatCannotBeUsedIsAnError) {
  const std::filesystem::path file = FreshPath("a-file");
  // The temporary stream closes at the end of this statement, so the file is on disk before the
  // runner starts.
  std::ofstream(file) << "not a folder\n";
  struct Case {
    std::string dir;
    const char* reason;
  };
  // The second folder would lie below a regular file and the third inside /proc, where no folder
  // can be made, so both fail on creation rather than on the first check.
  const Case cases[] = {
      {file.string(), "is a file"},
      {file.string() + "/below", "cannot be created"},
      {"/proc/boxing-data", "cannot be created"},
  };
  for (const Case& c : cases) {
    const BoxingRun run = RunBoxing("--scene Demo --frames 1 --data-dir " + c.dir);
    EXPECT_EQ(run.status, 2) << c.dir << "\n" << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << run.err;
  }
}

// 1099511627776 is 2^40, too large for 32 bits, and 1e39 is beyond the largest float, about
// 3.4e38. The last two headers hold ints that do fit in 32 bits, so they must be refused for their
// value and not for their type.
TEST(RunnerFailures, RecordingsWithValuesOutOfRangeAreRefused) {
  const std::string data = " --data-dir " + FreshPath("replay-range").string();
  const char* headers[] = {
      R"({"seed":1,"scene":"Level1","screen":[1099511627776,640],"settings":{}})",
      R"({"seed":-1,"scene":"Level1","screen":[360,640],"settings":{}})",
      R"({"seed":1,"scene":"Level1","screen":[360,640],"settings":{"Game_Level_Pref":{"int":1099511627776}}})",
      R"({"seed":1,"scene":"Level1","screen":[360,640],"settings":{"ratio":{"float":1e39}}})",
      R"({"seed":1,"scene":"Level1","screen":[360,640],"settings":{"Game_Level_Pref":{"int":2147483647}}})",
      R"({"seed":1,"scene":"Level1","screen":[360,640],"settings":{"Game_Level_Pref_TEMP":{"int":-5}}})",
  };
  const std::filesystem::path file = FreshPath("range.rec");
  for (const char* header : headers) {
    // Truncating leaves one header per file, and the fixed name is what the error message is
    // searched for below.
    std::ofstream(file, std::ios::trunc) << header << "\n";
    const BoxingRun run = RunBoxing("--replay " + file.string() + data);
    EXPECT_EQ(run.status, 2) << header << "\n" << run.out << run.err;
    EXPECT_NE(run.err.find("range.rec"), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "") << header;
  }
}

TEST(RunnerFailures, AnUnknownSceneListsTheScenesThatExist) {
  const BoxingRun run = RunBoxing("--scene Level9 --data-dir " + FreshPath("unknown-scene").string());
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("no scene named \"Level9\""), std::string::npos) << run.err;
  // The names are matched as one piece of text, so a new scene listed between these three changes
  // what is expected here.
  EXPECT_NE(run.err.find("Demo, Level1, Level2"), std::string::npos) << run.err;
  EXPECT_EQ(run.out, "");
}

TEST(RunnerFailures, ASceneThatFailsToLoadIsNeverReportedAsLoaded) {
  const std::string assets = BOXING_TEST_FIXTURES "/broken_assets";
  const BoxingRun run = RunBoxing("--assets " + assets + " --scene Broken --data-dir " + FreshPath("broken").string());
  // The status is 1 and not 2, because the scene exists and the failure comes from loading it,
  // after the run has begun.
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  EXPECT_EQ(run.out.find("scene loaded"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("scene failed: Broken"), std::string::npos) << run.out;
}

TEST(RunnerFailures, TheAssetsFolderIsTheOneCheckedAndRun) {
  const std::string assets = BOXING_TEST_FIXTURES "/broken_assets";
  EXPECT_EQ(RunBoxing("check").status, 0);
  EXPECT_EQ(RunBoxing("check --assets " + assets).status, 1);
  // The fixtures folder itself exists but holds no scenes/ folder directly, so the refusal
  // concerns its content and comes before the run.
  const BoxingRun noScenes = RunBoxing("--assets " + std::string(BOXING_TEST_FIXTURES) + " --data-dir " +
                                       FreshPath("no-scenes").string());
  EXPECT_EQ(noScenes.status, 2);
  EXPECT_NE(noScenes.err.find("has no scenes/ folder"), std::string::npos) << noScenes.err;
}

}  // namespace
}  // namespace app::test
