#pragma once
// The runner's command line: every option in one struct, one row of the option table in
// RunOptions.cpp (name, value, help text, how it is read) and, where it only works with others, one
// line in the checks below the table. Adding an option is a field here and a row there.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct RunOptions {
  static constexpr int kDefaultHeadlessFrames = 600;
  static constexpr int kDefaultLevels = 1;
  static constexpr double kDefaultLevelTimeout = 300.0;
  static constexpr double kDefaultScreenshotAfter = 2.0;

  std::string scene;  // empty: the level the stored progress names
  std::optional<uint64_t> frames;
  std::optional<double> seconds;  // wall clock in a window; frames / 60 headless
  std::optional<uint64_t> seed;   // default 1
  std::optional<std::filesystem::path> dataDir;  // default: under the user's XDG data home
  std::filesystem::path assetsDir = BOXING_SOURCE_DIR "/assets";
  std::optional<int> screenWidth;  // both or neither; default 1080x2400
  std::optional<int> screenHeight;
  bool window = false;
  bool autoplay = false;
  std::optional<int> levels;  // default kDefaultLevels
  std::optional<double> levelTimeout;
  std::filesystem::path record;
  std::filesystem::path replay;
  std::filesystem::path screenshot;  // with --window: a PNG of the window
  std::optional<double> screenshotAfter;
  bool offline = false;  // the device reports no internet connection for the whole run
  bool help = false;

  // `boxing check [PATH...]`
  bool check = false;
  std::vector<std::string> checkPaths;
  // `boxing types [NAME]`: the type reference, or one type's entry.
  bool types = false;
  std::string typesName;

  int Levels() const { return levels.value_or(kDefaultLevels); }
  double LevelTimeout() const { return levelTimeout.value_or(kDefaultLevelTimeout); }
  double ScreenshotAfter() const { return screenshotAfter.value_or(kDefaultScreenshotAfter); }
  // Headless: --frames, --seconds × 60 (whichever is fewer), else nothing given.
  std::optional<uint64_t> HeadlessFrameLimit() const;
};

// Parses argv and checks that every option given can take effect. On a bad argument returns
// nullopt and sets `error` to a one-line reason (the runner exits with status 2).
std::optional<RunOptions> ParseRunOptions(int argc, const char* const* argv, std::string& error);

// `boxing check --help` and `boxing types --help`.
std::string CheckUsage();
std::string TypesUsage();
// The --help text, made from the option table.
std::string RunUsage();

}  // namespace app
