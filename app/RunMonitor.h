#pragma once
// Watches a run frame by frame, in every mode alike: prints the level flow on standard output
// (scenes loaded, levels started and completed, deaths, each with its frame) and says when the run
// is over and with which exit status. The headless loop and the window both call AfterFrame once
// per engine frame.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class Engine;
struct SceneInfo;
}  // namespace engine

namespace app {

struct RunLimits {
  std::optional<uint64_t> frames;   // stop after this many frames
  std::optional<int> levels;        // stop once this many levels are completed and the next scene is in
  bool levelsAsked = false;         // stopping short of `levels` is a failure (exit 3)
  std::optional<double> levelTimeout;  // game seconds a scene may take
  std::optional<uint64_t> lastFrame;   // a replay's end
  bool countLevels = false;            // the summary counts levels (autoplay, replay)
  // A person's window: a load that fails while a scene runs (a reload of a file being edited) leaves
  // that scene running with the error shown, instead of ending the run.
  bool keepSceneOnFailedLoad = false;
};

class RunMonitor {
 public:
  RunMonitor(engine::Engine& engine, RunLimits limits) : engine_(engine), limits_(limits) {}

  // For the scene manager's load listener.
  void SceneLoaded(const engine::SceneInfo& info, bool ok, const std::string& why);
  // Reports what the frame did. True when the run is over (ExitCode says how).
  bool AfterFrame();
  // The run stops for a reason from outside (the window's seconds, closing it, the engine).
  void Stop(const std::string& failure = {}, int code = 0);

  bool Over() const { return over_; }
  int ExitCode() const { return exitCode_; }
  int LevelsCompleted() const { return completed_; }
  // The last line: "played N levels in F frames" when levels are counted, else "ran F frames, ...".
  void PrintSummary() const;

 private:
  void Finish(int code, const std::string& message);
  // The limits that end a run cut short: fine, unless levels were asked for.
  void EndOfRun(const char* what);

  engine::Engine& engine_;
  RunLimits limits_;
  int completed_ = 0;
  bool loadedAfterLast_ = false;
  bool loadFailed_ = false;
  double levelStartTime_ = 0.0;
  double sceneStartTime_ = 0.0;
  int lastDeaths_ = 0;
  size_t eventsSeen_ = 0;
  bool over_ = false;
  int exitCode_ = 0;
};

}  // namespace app
