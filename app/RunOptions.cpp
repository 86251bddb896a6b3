/*
 * Turns the runner's command line into a RunOptions by way of a table whose rows pair a flag with
 * its help and the function that reads it. ParseRunOptions handles the check and types subcommands
 * in loops of their own; otherwise it finds the row for each argument, passes the value to its
 * reader, and stops at the first failure with the reason in error. Flags may come in whatever
 * order, so combinations are judged by Refusal only after the last one is read. RunUsage prints
 * the same table, which keeps the listed options in step with the accepted ones.
 */
#include "app/RunOptions.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>

#include "engine/core/StdCompat.h"

namespace app {
namespace {

// The frame counter is 64 bits; a run longer than this many seconds could not be counted.
constexpr double kMaxSeconds = static_cast<double>(std::numeric_limits<uint64_t>::max() / 60);

using Reader = bool (*)(RunOptions& o, std::string_view value, std::string& error);

// One row of the table. With a null value, read gets an empty text and the next argument is left
// alone; otherwise value is the placeholder shown in the help and in the message for a missing
// value. read either stores into the RunOptions and returns true, or sets error and returns false.
struct Option {
  const char* name;
  const char* value;  // null: a switch
  const char* help;   // lines after the first start with '\n'
  Reader read;
};

// The number has to fill the whole text: for "12x" parsing stops before the x, p differs from end,
// and the text is refused. A number that does not fit T comes back as an error code and is refused
// too.
template <class T>
bool Whole(std::string_view text, T& out) {
  const char* end = text.data() + text.size();
  auto [p, ec] = engine::compat::from_chars(text.data(), end, out);
  return ec == std::errc() && p == end;
}

bool Seconds(std::string_view text, double& out) {
  // strtod reads up to a terminating zero, which a string_view does not promise, hence the copy.
  const std::string s(text);
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  // An empty text would pass the end check with the value 0, so it is ruled out first. "1.5s"
  // stops at the s and fails the end check; strtod also reads inf and nan, which isfinite refuses.
  return !s.empty() && end == s.c_str() + s.size() && std::isfinite(out) && out >= 0.0 && out <= kMaxSeconds;
}

// With no precision given, to_chars writes the fewest digits that read back as the same value, so
// messages show 2 or 0.5 rather than the 2.000000 of std::to_string.
std::string Shortest(double v) {
  char buffer[32];
  const auto [end, ec] = engine::compat::to_chars(buffer, buffer + sizeof buffer, v);
  return std::string(buffer, ec == std::errc() ? end : buffer);
}

// Returns false every time, so that a reader can set the message and report failure in one return
// statement.
bool Fail(std::string& error, std::string why) {
  error = std::move(why);
  return false;
}

// Readers put their assignment behind && after this call, so a refused value is never stored.
// Empty has to be refused because an empty scene, record, replay or screenshot means the option
// was not given.
bool NonEmpty(std::string_view value, const char* flag, std::string& error) {
  return !value.empty() || Fail(error, std::string(flag) + " needs a non-empty value");
}

// The order here is the order in the help. The readers capture nothing, which lets them convert to
// the plain function pointer in Option. Each one overwrites its field, so --frames 5 --frames 9
// leaves 9.
const Option kOptions[] = {
    {"--scene", "NAME", "scene to open (default: the level the stored progress names, Level1 at first)",
     [](RunOptions& o, std::string_view v, std::string& e) { return NonEmpty(v, "--scene", e) && (o.scene = v, true); }},
    {"--frames", "N", "stop after N frames (default headless: 600; --autoplay and --replay: no limit)",
     [](RunOptions& o, std::string_view v, std::string& e) {
       uint64_t n = 0;
       if (!Whole(v, n)) return Fail(e, "--frames needs a whole number of frames, got '" + std::string(v) + "'");
       o.frames = n;
       return true;
     }},
    {"--seconds", "S",
     "stop after S seconds: wall-clock seconds in a window; headless, simulated seconds\n"
     "(frames / 60, which differ from game time in slow motion or pause)",
     [](RunOptions& o, std::string_view v, std::string& e) {
       double s = 0;
       if (!Seconds(v, s)) return Fail(e, "--seconds needs a finite number of seconds from 0 to " +
                                              std::to_string(static_cast<uint64_t>(kMaxSeconds)) + ", got '" +
                                              std::string(v) + "'");
       o.seconds = s;
       return true;
     }},
    {"--seed", "N", "seed of the run's random numbers (default 1)",
     [](RunOptions& o, std::string_view v, std::string& e) {
       uint64_t n = 0;
       if (!Whole(v, n)) return Fail(e, "--seed needs a whole number from 0, got '" + std::string(v) + "'");
       o.seed = n;
       return true;
     }},
    {"--data-dir", "DIR",
     "folder for settings, saved files and the analytics log, created if missing\n"
     "(default: $XDG_DATA_HOME/boxing, or ~/.local/share/boxing)",
     [](RunOptions& o, std::string_view v, std::string& e) { return NonEmpty(v, "--data-dir", e) && (o.dataDir = v, true); }},
    {"--assets", "DIR", "assets folder with scenes/ (default: " BOXING_SOURCE_DIR "/assets)",
     [](RunOptions& o, std::string_view v, std::string& e) { return NonEmpty(v, "--assets", e) && (o.assetsDir = v, true); }},
    {"--screen", "WxH", "screen size in pixels (default 1080x2400)",
     [](RunOptions& o, std::string_view v, std::string& e) {
       // Splits at the first x: "1080x2400" gives 1080 and 2400, while in "1080x2400x3" the second
       // part is "2400x3", which Whole refuses. The npos test comes first so that the substr calls
       // run only when there is an x. Both fields are set together or not at all.
       const auto x = v.find('x');
       int w = 0, h = 0;
       constexpr int kMost = 32768;
       if (x == std::string_view::npos || !Whole(v.substr(0, x), w) || !Whole(v.substr(x + 1), h) || w < 1 || h < 1 ||
           w > kMost || h > kMost) {
         return Fail(e, "--screen needs WIDTHxHEIGHT, 1 to 32768 pixels each, got '" + std::string(v) + "'");
       }
       o.screenWidth = w;
       o.screenHeight = h;
       return true;
     }},
    {"--autoplay", nullptr, "let the autopilot play (headless, or watch it with --window)",
     [](RunOptions& o, std::string_view, std::string&) { return o.autoplay = true; }},
    {"--levels", "N", "with --autoplay or --replay: play N levels, then exit (default with --autoplay: 1)",
     [](RunOptions& o, std::string_view v, std::string& e) {
       int n = 0;
       // Whole reads 0 and negative numbers into an int without complaint, so the lower bound is
       // checked here.
       if (!Whole(v, n) || n < 1) return Fail(e, "--levels needs a number of levels of at least 1, got '" + std::string(v) + "'");
       o.levels = n;
       return true;
     }},
    {"--level-timeout", "S", "with --autoplay or --replay: fail when a level takes longer (default 300 game seconds)",
     [](RunOptions& o, std::string_view v, std::string& e) {
       double s = 0;
       // Seconds lets 0 through, which suits the other time options but not a timeout.
       if (!Seconds(v, s) || s <= 0.0) return Fail(e, "--level-timeout needs a finite number of seconds above 0, got '" + std::string(v) + "'");
       o.levelTimeout = s;
       return true;
     }},
    {"--record", "FILE", "record the run (seed, start state, every frame's touches and, in a window, its delta)",
     [](RunOptions& o, std::string_view v, std::string& e) { return NonEmpty(v, "--record", e) && (o.record = v, true); }},
    {"--replay", "FILE", "play a recording back (headless by default; its seed, scene, screen and settings)",
     [](RunOptions& o, std::string_view v, std::string& e) { return NonEmpty(v, "--replay", e) && (o.replay = v, true); }},
    {"--window", nullptr,
     "open a window: the mouse is touch 0, a touch screen's fingers are touches too;\n"
     "keys: Esc pauses, F1 shows frame times, F5 reloads the scene and its assets (so does saving\n"
     "a file under the assets folder, unless autoplaying, recording or replaying), F6 simulates two hours away; without a display this fails;\n"
     "SDL_VIDEODRIVER=offscreen runs one offscreen on purpose",
     [](RunOptions& o, std::string_view, std::string&) { return o.window = true; }},
    {"--screenshot", "FILE", "with --window: save a PNG of the window",
     [](RunOptions& o, std::string_view v, std::string& e) { return NonEmpty(v, "--screenshot", e) && (o.screenshot = v, true); }},
    {"--screenshot-after", "S", "with --screenshot: after S wall-clock seconds (default 2)",
     [](RunOptions& o, std::string_view v, std::string& e) {
       double s = 0;
       if (!Seconds(v, s)) return Fail(e, "--screenshot-after needs a finite number of seconds from 0, got '" + std::string(v) + "'");
       o.screenshotAfter = s;
       return true;
     }},
    {"--offline", nullptr, "the device has no internet connection for the whole run (the network watcher and the ads see it)",
     [](RunOptions& o, std::string_view, std::string&) { return o.offline = true; }},
    {"--help", nullptr, "this text", [](RunOptions& o, std::string_view, std::string&) { return o.help = true; }},
};

// Matches whole names only, so "--frames=5" finds nothing and the value has to be a separate
// argument. The pointer returned leads into the static table and stays valid; null means no such
// option.
const Option* Find(std::string_view name) {
  if (name == "-h") name = "--help";
  for (const Option& option : kOptions) {
    if (name == option.name) return &option;
  }
  return nullptr;
}

// Options that cannot take effect with the others given. The first refusal is the message.
std::string Refusal(const RunOptions& o) {
  // A replay counts as playing levels just as the autopilot does, so both limits below accept
  // either.
  const bool playsLevels = o.autoplay || !o.replay.empty();
  if (!o.screenshot.empty() && !o.window) return "--screenshot needs --window";
  if (o.screenshotAfter && o.screenshot.empty()) return "--screenshot-after needs --screenshot";
  // ScreenshotAfter() fills in the default, so --seconds 1 with --screenshot alone is refused too:
  // 2 is more than 1. Equal times pass.
  if (!o.screenshot.empty() && o.seconds && o.ScreenshotAfter() > *o.seconds) {
    return "the screenshot at " + Shortest(o.ScreenshotAfter()) + " s (--screenshot-after) comes after the run's end at --seconds " +
           Shortest(*o.seconds);
  }
  if (o.levels && !playsLevels) return "--levels needs --autoplay or --replay";
  if (o.levelTimeout && !playsLevels) return "--level-timeout needs --autoplay or --replay";
  // These tests need to know whether an option was given, not its value, which is why seed and
  // screenWidth are optionals without a default filled in.
  if (!o.replay.empty()) {
    if (!o.record.empty()) return "--record and --replay cannot be used together";
    if (o.autoplay) return "--autoplay and --replay cannot be used together: the recording's touches play";
    if (o.seed) return "--seed cannot be used with --replay: the recording holds its seed";
    if (!o.scene.empty()) return "--scene cannot be used with --replay: the recording holds its start scene";
    // The width alone is tested because the --screen reader sets both sizes together.
    if (o.screenWidth) return "--screen cannot be used with --replay: the recording holds its screen";
  }
  return {};
}

}  // namespace

std::optional<uint64_t> RunOptions::HeadlessFrameLimit() const {
  std::optional<uint64_t> limit = frames;
  if (seconds) {
    // A part of a frame counts as a whole one: 0.51 s is 30.6 frames and gives 31. Taking off 1e-9
    // first keeps a product that rounding left a hair above a whole number from costing an extra
    // frame. For 0 s the result is 0 frames, a limit of its own and not the same as no limit.
    const auto n = static_cast<uint64_t>(std::ceil(*seconds * 60.0 - 1e-9));
    limit = limit ? std::min(*limit, n) : n;
  }
  return limit;
}

std::string RunUsage() {
  std::string out =
      "usage: boxing [options]\n"
      "       boxing check [--assets DIR] [PATH...]   validate scene and asset files (default: the assets folder)\n"
      "       boxing types [NAME]   the registered types a file can name: fields, defaults, methods, enum values\n"
      "       boxing decals TEXTURE CONTAINER [options]   prepare a texture's decal grid into a container asset\n"
      "options:\n";
  for (const Option& option : kOptions) {
    std::string head = std::string("  ") + option.name + (option.value ? std::string(" ") + option.value : "");
    // Help starts at column 24: "  --frames N" is 12 characters and gets 12 spaces. A head of 24
    // or more would still get one space, so that name and help never run together.
    head.resize(std::max<size_t>(head.size() + 1, 24), ' ');
    out += head;
    for (const char* c = option.help; *c; ++c) {
      out += *c;
      // Later lines of a help text are indented to the same column, so the table holds bare line
      // breaks.
      if (*c == '\n') out += std::string(24, ' ');
    }
    out += '\n';
  }
  out +=
      "exit status: 0 done; 1 a run that failed (a scene, the window, a write); 2 bad options or files;\n"
      "3 levels not played in time\n";
  return out;
}

std::string CheckUsage() {
  return "usage: boxing check [--assets DIR] [PATH...]\n"
         "Validates scene and asset files, or folders of them, without running them: prints every error\n"
         "(file, object, field) one per line, then the counts. With no path, checks the assets folder.\n"
         "  --assets DIR            the assets folder that asset names resolve in (default: the source assets folder)\n"
         "exit status: 0 every file sound; 1 errors found; 2 bad arguments\n";
}

std::string TypesUsage() {
  return "usage: boxing types [NAME]\n"
         "Prints, as Markdown, every registered component, data asset, record and enum type a scene or\n"
         "asset file can name: fields with type, default and description, bindable methods, enum values.\n"
         "With NAME, prints that type only. docs/scene-types.md is this output (tools/gen-scene-types.sh).\n"
         "exit status: 0 printed; 2 no type of that name\n";
}

// The subcommands are recognised only as the first argument, and they return before Refusal, which
// concerns runs alone. When they succeed, error is left as the caller passed it.
std::optional<RunOptions> ParseRunOptions(int argc, const char* const* argv, std::string& error) {
  RunOptions o;
  int i = 1;
  if (argc > 1 && std::string_view(argv[1]) == "check") {
    o.check = true;
    for (i = 2; i < argc; ++i) {
      const std::string_view a = argv[i];
      if (a == "--help" || a == "-h") {
        o.help = true;
      } else if (a == "--assets" && i + 1 < argc && *argv[i + 1]) {
        o.assetsDir = argv[++i];
      } else if (a.starts_with("--")) {
        // An --assets with a missing or empty value also ends up here, since the branch above
        // takes it only with a usable one.
        error = "boxing check takes --assets DIR and paths, got '" + std::string(a) + "' (see boxing check --help)";
        return std::nullopt;
      } else {
        o.checkPaths.emplace_back(a);
      }
    }
    return o;
  }
  if (argc > 1 && std::string_view(argv[1]) == "types") {
    o.types = true;
    for (i = 2; i < argc; ++i) {
      const std::string_view a = argv[i];
      if (a == "--help" || a == "-h") {
        o.help = true;
      } else if (a.starts_with("-") || !o.typesName.empty()) {
        // Reached by a flag or by a second name: for "types A B" the message names B.
        error = "boxing types takes at most one type name, got '" + std::string(a) + "' (see boxing types --help)";
        return std::nullopt;
      } else {
        o.typesName = a;
      }
    }
    return o;
  }
  for (; i < argc; ++i) {
    const std::string_view a = argv[i];
    const Option* option = Find(a);
    if (!option) {
      error = "unknown argument '" + std::string(a) + "' (see --help)";
      return std::nullopt;
    }
    std::string_view value;
    if (option->value) {
      if (i + 1 >= argc) {
        error = std::string(option->name) + " needs a value (" + option->value + ")";
        return std::nullopt;
      }
      // Takes the next argument whatever it looks like, even with leading dashes, and moves i past
      // it so that it is not read as an option.
      value = argv[++i];
    }
    if (!option->read(o, value, error)) return std::nullopt;
  }
  // Help skips the combination checks, so --help --levels 3 still shows the text. A bad value or
  // unknown flag on the same line has already failed in the loop.
  if (o.help) return o;
  // Also clears whatever error held before, since an empty text means that nothing was refused.
  error = Refusal(o);
  if (!error.empty()) return std::nullopt;
  return o;
}

}  // namespace app
