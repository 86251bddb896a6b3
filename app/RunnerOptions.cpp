/*
 * Walks the arguments once, filling a RunnerOptions that starts from its defaults and stopping at
 * the first bad one with a message in error. A flag that takes a value pulls it through a shared
 * lambda that moves the index on, so flag and value are consumed together. A repeated flag
 * overwrites its earlier value. Conflicts between flags are tested after the walk, so their order
 * on the command line does not matter.
 */
#include "app/RunnerOptions.h"

#include <charconv>
#include <cstdlib>
#include <string_view>

namespace app {
namespace {

// Accepts the text only if the whole of it is one number that fits T. "12x" stops before the end
// and fails, as do an empty string, a leading space or plus sign, and a value out of range. An
// unsigned T also refuses a minus sign.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end;
}

}  // namespace

const char* RunnerUsage() {
  return "usage: boxing [options]\n"
         "       boxing check [PATH...]    validate scene and asset files (default: assets/)\n"
         "options:\n"
         "  --scene NAME          scene to open (default: the level the stored progress names)\n"
         "  --frames N            stop after N frames\n"
         "  --seconds S           stop after S seconds of real time\n"
         "  --seed N              seed of the run's random numbers (default 1)\n"
         "  --data-dir DIR        folder for settings, saved files and the analytics log\n"
         "  --screen WxH          screen size in pixels (default 1080x2400)\n"
         "  --autoplay            let the autopilot play\n"
         "  --levels N            with --autoplay: play N levels, then exit\n"
         "  --level-timeout S     with --autoplay: fail when a level takes longer (default 300 game seconds)\n"
         "  --record FILE         record seed, start state and input of every frame\n"
         "  --replay FILE         play a recording back\n"
         "  --window              open a window (mouse as the finger; with --autoplay, watch the autopilot)\n"
         "  --screenshot FILE     with --window: save a PNG of the window\n"
         "  --screenshot-after S  with --screenshot: after S seconds (default 2)\n"
         "  --help                this text\n";
}

std::optional<RunnerOptions> ParseRunnerOptions(int argc, const char* const* argv, std::string& error) {
  RunnerOptions o;
  int i = 1;
  // Recognised only as the first argument. Everything after it is taken as a path, even text that
  // looks like an option.
  if (argc > 1 && std::string_view(argv[1]) == "check") {
    o.check = true;
    // Without paths, the project's assets folder is checked.
    for (i = 2; i < argc; ++i) o.checkPaths.emplace_back(argv[i]);
    return o;
  }
  // Returns the next argument and leaves i on it, so the loop's own increment reaches the
  // following flag. With argc 4 and the flag at index 3 nothing is left, and the caller gets null
  // with error set. The value is not inspected: "--scene --window" names a scene "--window".
  auto value = [&](std::string_view flag) -> const char* {
    if (i + 1 >= argc) {
      error = std::string(flag) + " needs a value";
      return nullptr;
    }
    return argv[++i];
  };
  for (; i < argc; ++i) {
    const std::string_view a = argv[i];
    if (a == "--help" || a == "-h") {
      // Parsing goes on, so a bad argument after --help is still reported as an error.
      o.help = true;
    } else if (a == "--window") {
      o.window = true;
    } else if (a == "--autoplay") {
      o.autoplay = true;
    } else if (a == "--scene") {
      const char* v = value(a);
      if (!v) return std::nullopt;
      o.scene = v;
    } else if (a == "--frames") {
      const char* v = value(a);
      int n = 0;
      if (!v) return std::nullopt;
      // Zero is allowed: a plain headless run then loads the scene and steps no frames.
      if (!ParseNumber(v, n) || n < 0) {
        error = "--frames needs a whole number of frames, got '" + std::string(v) + "'";
        return std::nullopt;
      }
      o.frames = n;
    } else if (a == "--screenshot") {
      const char* v = value(a);
      if (!v) return std::nullopt;
      o.screenshot = v;
    } else if (a == "--seconds" || a == "--level-timeout" || a == "--screenshot-after") {
      const char* v = value(a);
      if (!v) return std::nullopt;
      char* end = nullptr;
      const double s = std::strtod(v, &end);
      // Refuses text with no number at its start, text left over after it, and negative values.
      // Writing !(s >= 0) instead of s < 0 also catches NaN, for which every ordered comparison is
      // false.
      if (end == v || *end != '\0' || !(s >= 0)) {
        error = std::string(a) + " needs a number of seconds, got '" + v + "'";
        return std::nullopt;
      }
      if (a == "--seconds") {
        o.seconds = s;
      } else if (a == "--screenshot-after") {
        o.screenshotAfter = s;
      } else {
        o.levelTimeout = s;
      }
    } else if (a == "--seed") {
      const char* v = value(a);
      if (!v) return std::nullopt;
      if (!ParseNumber(v, o.seed)) {
        error = "--seed needs a whole number, got '" + std::string(v) + "'";
        return std::nullopt;
      }
    } else if (a == "--levels") {
      const char* v = value(a);
      if (!v) return std::nullopt;
      if (!ParseNumber(v, o.levels) || o.levels < 1) {
        error = "--levels needs a number of levels of at least 1, got '" + std::string(v) + "'";
        return std::nullopt;
      }
    } else if (a == "--data-dir") {
      const char* v = value(a);
      if (!v) return std::nullopt;
      o.dataDir = v;
    } else if (a == "--record") {
      const char* v = value(a);
      if (!v) return std::nullopt;
      o.record = v;
    } else if (a == "--replay") {
      const char* v = value(a);
      if (!v) return std::nullopt;
      o.replay = v;
    } else if (a == "--screen") {
      const char* v = value(a);
      if (!v) return std::nullopt;
      const std::string_view s = v;
      // Splits at the first x: "1080x2400" gives 1080 and 2400. In "1x2x3" the second half is
      // "2x3", which ParseNumber refuses, and "0x10" fails on its zero width.
      const auto x = s.find('x');
      int w = 0, h = 0;
      if (x == std::string_view::npos || !ParseNumber(s.substr(0, x), w) || !ParseNumber(s.substr(x + 1), h) || w <= 0 ||
          h <= 0) {
        error = "--screen needs WIDTHxHEIGHT in pixels, got '" + std::string(s) + "'";
        return std::nullopt;
      }
      o.screenWidth = w;
      o.screenHeight = h;
    } else {
      error = "unknown argument '" + std::string(a) + "' (see --help)";
      return std::nullopt;
    }
  }
  if (!o.record.empty() && !o.replay.empty()) {
    error = "--record and --replay cannot be used together";
    return std::nullopt;
  }
  return o;
}

}  // namespace app
