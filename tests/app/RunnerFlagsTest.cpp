// The runner's flags through the built binary: each combination that cannot take effect and each
// bad value is refused with status 2 and a one-line reason, before anything runs; the limits mean
// the same with and without the autopilot.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "RunBoxing.h"

namespace app::test {
namespace {

// Writes a recording that is just a header with values in range and no frames after it. The cases
// that pass it to --replay are thus refused for their flags and not for a bad file.
std::string Recording() {
  const std::filesystem::path file = FreshPath("flags.rec");
  std::ofstream(file) << R"({"seed":1,"scene":"Level1","screen":[360,640],"settings":{}})" << "\n";
  return file.string();
}

TEST(RunnerFlags, EveryCombinationThatCannotTakeEffectIsRefusedWithOneLine) {
  const std::string rec = Recording();
  const std::string data = " --data-dir " + FreshPath("flags-data").string();
  struct Case {
    std::string args;
    const char* reason;
  };
  // The empty values are quoted because the command goes through /bin/sh: '' arrives as an empty
  // argument, while without it the flag would have no value at all, which is a different message.
  // 1e309 is beyond the largest double, about 1.8e308; 1e300 is finite and still refused, so the
  // flag has an upper bound too. A screenshot with no --screenshot-after is already too late for a
  // run of 1 second.
  const Case cases[] = {
      {"--screenshot shot.png", "--screenshot needs --window"},
      {"--window --screenshot-after 1", "--screenshot-after needs --screenshot"},
      {"--window --screenshot shot.png --seconds 1", "comes after the run's end"},
      {"--window --screenshot shot.png --screenshot-after 5 --seconds 3", "comes after the run's end"},
      {"--levels 2", "--levels needs --autoplay or --replay"},
      {"--window --levels 2", "--levels needs --autoplay or --replay"},
      {"--level-timeout 5", "--level-timeout needs --autoplay or --replay"},
      {"--record a.rec --replay " + rec, "cannot be used together"},
      {"--autoplay --replay " + rec, "cannot be used together"},
      {"--replay " + rec + " --seed 3", "the recording holds its seed"},
      {"--replay " + rec + " --scene Demo", "the recording holds its start scene"},
      {"--replay " + rec + " --screen 100x100", "the recording holds its screen"},
      {"--seconds 1e309", "--seconds needs a finite number"},
      {"--seconds inf", "--seconds needs a finite number"},
      {"--seconds nan", "--seconds needs a finite number"},
      {"--seconds -1", "--seconds needs a finite number"},
      {"--seconds 1e300", "--seconds needs a finite number"},
      {"--frames -1", "--frames needs a whole number"},
      {"--frames 2.5", "--frames needs a whole number"},
      {"--seed -1", "--seed needs a whole number"},
      {"--autoplay --levels 0", "--levels needs a number of levels of at least 1"},
      {"--autoplay --level-timeout 0", "--level-timeout needs"},
      {"--screen 0x640", "--screen needs WIDTHxHEIGHT"},
      {"--screen 99999x640", "--screen needs WIDTHxHEIGHT"},
      {"--record ''", "--record needs a non-empty value"},
      {"--replay ''", "--replay needs a non-empty value"},
      {"--data-dir ''", "--data-dir needs a non-empty value"},
      {"--assets ''", "--assets needs a non-empty value"},
      {"--frames", "--frames needs a value"},
      {"--bogus", "unknown argument '--bogus'"},
      {"check --window", "boxing check takes --assets DIR and paths"},
  };
  for (const Case& c : cases) {
    // The data folder goes first so that a case ending in a bare flag, such as "--frames", stays
    // last on the command line; put after it, --data-dir would be taken as its value. The check
    // subcommand takes no --data-dir, so its case is passed as it is.
    const BoxingRun run = RunBoxing(c.args.starts_with("check") ? c.args : data + " " + c.args);
    EXPECT_EQ(run.status, 2) << c.args << "\n" << run.err;
    EXPECT_NE(run.err.find(c.reason), std::string::npos) << c.args << "\n" << run.err;
    // One newline means one line: a usage text printed after the reason would fail here.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.args << "\n" << run.err;
    EXPECT_EQ(run.out, "") << c.args << ": nothing ran";
  }
}

TEST(RunnerFlags, FramesAndSecondsMeanTheSameWithAndWithoutTheAutopilot) {
  const std::string data = " --data-dir " + FreshPath("limits-data").string();
  struct Case {
    std::string args;
    int status;
    // Null stands for a run that must end without the "played" summary.
    const char* summary;
  };
  // Headless seconds are turned into frames at 60 a second: 1 gives 60 and 0.5 gives 30. When both
  // limits are set the smaller one ends the run, so 30 wins over 100. With no limit the run stops
  // at 600. Zero frames is a valid limit and not a missing one.
  const Case cases[] = {
      {"--scene Demo", 0, "ran 600 frames"},
      {"--scene Demo --seconds 1", 0, "ran 60 frames"},
      {"--scene Demo --seconds 0.5 --frames 100", 0, "ran 30 frames"},
      {"--scene Demo --frames 0", 0, "ran 0 frames"},
      {"--autoplay --frames 120", 0, "played 0 levels in 120 frames"},
      {"--autoplay --seconds 2", 0, "played 0 levels in 120 frames"},
      // Levels asked for and not played within the limit: not a success.
      {"--autoplay --levels 1 --frames 120", 3, nullptr},
  };
  for (const Case& c : cases) {
    const BoxingRun run = RunBoxing(c.args + data);
    EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.out << run.err;
    if (c.summary) {
      EXPECT_NE(run.out.find(c.summary), std::string::npos) << c.args << "\n" << run.out;
    } else {
      // Status 3 tells a run that hit its limit from one that was refused (2) or failed (1), and
      // the reason goes to stderr.
      EXPECT_EQ(run.out.find("played"), std::string::npos) << c.args << "\n" << run.out;
      EXPECT_NE(run.err.find("after 0 of 1 levels"), std::string::npos) << c.args << "\n" << run.err;
    }
  }
}

TEST(RunnerFlags, HelpStatesTheDefaultsWhatSecondsCountAndTheWindowKeys) {
  const BoxingRun run = RunBoxing("--help");
  EXPECT_EQ(run.status, 0);
  // The default assets folder is the one in the source tree, so the help has to print that full
  // path.
  for (const char* text : {"600", "default with --autoplay: 1", "wall-clock seconds in a window", "frames / 60",
                           "Esc pauses", "F1", "F5", "--assets DIR", BOXING_SOURCE_DIR "/assets", "default 1080x2400"}) {
    EXPECT_NE(run.out.find(text), std::string::npos) << text << "\n" << run.out;
  }
}

}  // namespace
}  // namespace app::test
