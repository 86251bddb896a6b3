#pragma once
// One run of the game held on the heap, in three steps: Start before the first frame, Step for each
// frame, Finish after the last. Run (Runner.h) drives it in a loop; a browser calls Step from its
// animation frames after Start has returned, so nothing the frames use may live on a stack frame
// that has returned: every part of the run is a member here.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "app/RunOptions.h"
#include "app/Runner.h"
#include "engine/input/PointerTouchSource.h"
#include "engine/window/WindowTouchSource.h"

namespace engine {
class Engine;
class ForcedReachability;
class PacedClock;
class RecordingClock;
class RecordingTouchSource;
class ReplayTouchSource;
class SceneFileSource;
class TouchSource;
class WindowSession;
}  // namespace engine

namespace app {

class Autopilot;
class RunHooks;
class RunMonitor;

class RunSession {
 public:
  RunSession(RunOptions options, RunExtras extras);
  ~RunSession();
  RunSession(const RunSession&) = delete;
  RunSession& operator=(const RunSession&) = delete;

  // Everything before the first frame: the data folder, the engine and its services, the first
  // scene, the window when asked for. The exit status when the run cannot begin (said on stderr),
  // nothing when it is ready to step.
  std::optional<int> Start();
  // One frame: a headless engine frame, or one window frame. False once the run is over.
  bool Step();
  // After the last step: the quit notification, the recording finished, the settings saved, the
  // summary printed. The exit status (see Run).
  int Finish();

  bool Windowed() const { return options_.window; }
  // Null before Start.
  engine::Engine* GetEngine() { return engine_.get(); }

 private:
  std::optional<int> OpenWindow();
  void CheckRecording();
  void AfterWindowFrame(engine::WindowSession& session);

  RunOptions options_;
  RunExtras extras_;
  std::filesystem::path data_;
  std::unique_ptr<engine::ReplayTouchSource> replay_;
  engine::PacedClock* paced_ = nullptr;
  engine::RecordingClock* recordingClock_ = nullptr;
  std::unique_ptr<engine::ForcedReachability> offline_;
  std::unique_ptr<engine::Engine> engine_;
  std::unique_ptr<engine::SceneFileSource> sceneFiles_;
  engine::WindowTouchSource windowTouches_;
  engine::PointerTouchSource pointer_;
  std::unique_ptr<Autopilot> autopilot_;
  std::unique_ptr<engine::RecordingTouchSource> recorder_;
  std::unique_ptr<RunHooks> hooks_;
  std::unique_ptr<RunMonitor> monitor_;
  std::unique_ptr<engine::WindowSession> window_;
  uint64_t framesSeen_ = 0;
  bool started_ = false;
  bool finished_ = false;
};

}  // namespace app
