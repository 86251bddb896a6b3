/*
 * Checks the event log of a game run against the real file system. Except for an in-memory
 * instance, a level event goes two ways, into the list that Events returns and as one JSON line at
 * the end of a file in the data folder; ReadEvents turns such a file back into events. Runs that
 * share a folder share the log and are told apart by their run id. The fixture gives each test an
 * empty folder, so a test can count events or write a damaged file itself.
 */
#include "engine/analytics/Analytics.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"

namespace engine {

// GoogleTest finds this printer by argument-dependent lookup, so it must stay in the namespace of
// AnalyticsEvent and outside the unnamed one.
void PrintTo(const AnalyticsEvent& e, std::ostream* os) { *os << EncodeAnalyticsEvent(e); }

namespace {

namespace fs = std::filesystem;

// A fresh folder per test under the system's temporary directory, unique per process so that two
// checkouts running the suite at once do not share it.
class AnalyticsTest : public ::testing::Test {
 protected:
  AnalyticsTest() {
    // mkdtemp overwrites the six X characters in place, so the folder's name can be taken from
    // pattern only after the call.
    std::string pattern = (fs::temp_directory_path() / "boxing-analytics-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed for " << pattern;
    folder = pattern;
  }
  ~AnalyticsTest() override { fs::remove_all(folder); }

  Analytics Make(std::string run = "run-7") {
    AnalyticsOptions o;
    o.dataFolder = folder.string();
    o.runId = std::move(run);
    return Analytics(o);
  }

  static void Write(const fs::path& p, const std::string& text) {
    // The temporary stream closes at the end of the statement, so the text is in the file before a
    // test reads it.
    std::ofstream(p, std::ios::binary) << text;
  }

  fs::path folder;
};

TEST_F(AnalyticsTest, LevelEventsAreAppendedAsJsonLinesAndReadBack) {
  // Analytics is not handed this engine, yet event times follow its frames: 60 frames give 1.0 s
  // and 30 more give 1.5 s.
  Engine engine;
  Analytics analytics = Make();
  engine.RunFrames(60);
  analytics.LevelStarted(1);
  engine.RunFrames(30);
  analytics.LevelCompleted(1, 13);

  const std::vector<AnalyticsEvent> expected = {
      {"level_started", 1, std::nullopt, 1.0, "run-7"},
      {"level_completed", 1, 13, 1.5, "run-7"},
  };
  EXPECT_EQ(Analytics::ReadEvents(analytics.FilePath()), expected);
  EXPECT_EQ(analytics.Events(), expected);

  std::ifstream in(analytics.FilePath());
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first, R"({"event":"level_started","level":1,"score":null,"time":1.0,"run":"run-7"})");
}

TEST_F(AnalyticsTest, ALaterRunAppendsToTheSameLog) {
  Make("a").LevelStarted(1);
  Make("b").LevelStarted(2);
  const auto events = Analytics::ReadEvents((folder / Analytics::kFileName).string());
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].run, "a");
  EXPECT_EQ(events[1].level, 2);
}

TEST_F(AnalyticsTest, AnUnwritableFolderIsLoggedOnceAndTheGameGoesOn) {
  fs::create_directories(folder);
  // A regular file in the path makes creating the folder fail for any user, whereas missing write
  // permission would not stop root.
  Write(folder / "blocker", "a file where the data folder should be");
  AnalyticsOptions o;
  o.dataFolder = (folder / "blocker" / "data").string();
  Analytics analytics(o);
  Log::SetConsoleEnabled(false);
  LogCapture log;
  EXPECT_NO_THROW(analytics.LevelStarted(1));
  EXPECT_NO_THROW(analytics.LevelCompleted(1));
  Log::SetConsoleEnabled(true);
  EXPECT_TRUE(analytics.WriteFailed());
  EXPECT_EQ(log.Count("Analytics: cannot write events"), 1);
  EXPECT_EQ(analytics.Events().size(), 2u);
}

TEST_F(AnalyticsTest, InMemoryKeepsTheRunsEventsAndWritesNothing) {
  auto analytics = Analytics::InMemory("test");
  analytics->LevelStarted(3, 1);
  EXPECT_TRUE(analytics->FilePath().empty());
  ASSERT_EQ(analytics->Events().size(), 1u);
  EXPECT_EQ(analytics->Events()[0].score, 1);
  EXPECT_TRUE(fs::is_empty(folder));
}

TEST_F(AnalyticsTest, ReadingSkipsAWriteCutShortAndRefusesAnyOtherBadLine) {
  fs::create_directories(folder);
  const std::string good = R"({"event":"level_started","level":2,"score":null,"time":0.5,"run":"r"})";
  struct Case {
    std::string text;
    size_t events;   // when it reads
    std::string error;  // when it throws: a part of the message
  };
  // What counts is whether the bad text is an unfinished last line. A cut-off tail without a
  // newline is dropped, and a whole event without one still counts, giving 2. A bad line that was
  // ended by a newline throws, and the message carries the file name and the line, here 2.
  const Case cases[] = {
      {good + "\n" + R"({"event":"level_comp)", 1, ""},
      {good + "\n" + good, 2, ""},
      {good + "\nnot json\n" + good + "\n", 0, "events.jsonl:2"},
      {R"({"event":"level_started","level":"two","score":null,"time":0,"run":"r"})" "\n", 0, "wrong kind"},
      {"", 0, ""},
  };
  const fs::path file = folder / "events.jsonl";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Write(file, c.text);
    if (c.error.empty()) {
      EXPECT_EQ(Analytics::ReadEvents(file.string()).size(), c.events);
    } else {
      try {
        Analytics::ReadEvents(file.string());
        ADD_FAILURE() << "no error";
      } catch (const AnalyticsReadError& e) {
        EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
      }
    }
  }
  EXPECT_TRUE(Analytics::ReadEvents((folder / "missing.jsonl").string()).empty());
}

}  // namespace
}  // namespace engine
