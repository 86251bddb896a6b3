#pragma once
// The runner's command line.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct RunnerOptions {
  std::string scene;            // empty: the scene the stored progress names, else the demo
  std::optional<int> frames;
  std::optional<double> seconds;
  uint64_t seed = 1;
  std::filesystem::path dataDir;  // default: under the user's XDG data home
  int screenWidth = 1080;
  int screenHeight = 2400;
  bool window = false;
  bool autoplay = false;
  int levels = 1;
  double levelTimeout = 300.0;
  std::filesystem::path record;
  std::filesystem::path replay;
  std::filesystem::path screenshot;  // with --window: a PNG of the window
  double screenshotAfter = 2.0;
  bool help = false;
  bool check = false;
  std::vector<std::string> checkPaths;
};

// Parses argv. On a bad argument returns nullopt and sets `error` to a one-line message.
std::optional<RunnerOptions> ParseRunnerOptions(int argc, const char* const* argv, std::string& error);

const char* RunnerUsage();

}  // namespace app
