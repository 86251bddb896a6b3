#include "app/RunSession.h"

#include <cstdio>
#include <string>
#include <variant>

#include "app/Autopilot.h"
#include "app/RunChecks.h"
#include "app/RunMonitor.h"
#include "app/RunServices.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecording.h"
#include "engine/input/RecordedClock.h"
#include "engine/network/DeviceReachability.h"
#include "engine/scene/SceneFileSource.h"
#include "engine/settings/DataFolder.h"
#include "engine/window/PacedClock.h"
#include "engine/window/WindowOptions.h"
#include "engine/window/WindowSession.h"

namespace app {
namespace {

// A recording cut short (no end line) plays on this long after its last touch: a level's last
// collect loads the next scene half a second after the finger lifts.
constexpr uint64_t kFramesAfterLastTouch = 600;

int Refuse(const std::string& why) {
  std::fprintf(stderr, "boxing: %s\n", why.c_str());
  return 2;
}

void RestoreSettings(const engine::RecordingHeader& header) {
  engine::SettingsStore& store = engine::CurrentSettings();
  store.DeleteAll();
  for (const auto& [key, value] : header.settings) {
    if (const int* i = std::get_if<int>(&value)) store.SetInt(key, *i);
    if (const float* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
    if (const std::string* s = std::get_if<std::string>(&value)) store.SetString(key, *s);
  }
}

std::string UnknownScene(const std::string& name, const std::filesystem::path& assets) {
  std::string names;
  for (const std::string& n : SceneNamesIn(assets)) names += (names.empty() ? "" : ", ") + n;
  return "no scene named \"" + name + "\" in " + (assets / "scenes").string() + "; the scenes are: " +
         (names.empty() ? std::string("none") : names);
}

RunLimits LimitsOf(const RunOptions& o, const engine::ReplayTouchSource* replay) {
  RunLimits limits;
  limits.countLevels = o.autoplay || replay;
  if (o.levels || o.autoplay) limits.levels = o.Levels();
  limits.levelsAsked = o.levels.has_value();
  if (o.levelTimeout || o.autoplay) limits.levelTimeout = o.LevelTimeout();
  if (replay) limits.lastFrame = replay->HasEnd() ? replay->LastFrame() : replay->LastFrame() + kFramesAfterLastTouch;
  if (o.window) {
    limits.frames = o.frames;
    limits.keepSceneOnFailedLoad = !o.autoplay && !replay;
  } else {
    limits.frames = o.HeadlessFrameLimit();
    if (!limits.frames && !o.autoplay && !replay) limits.frames = RunOptions::kDefaultHeadlessFrames;
  }
  return limits;
}

}  // namespace

RunSession::RunSession(RunOptions options, RunExtras extras) : options_(std::move(options)), extras_(std::move(extras)) {}

// The window goes first, then what feeds the engine, then the engine: the order of the members'
// declarations, reversed.
RunSession::~RunSession() = default;

std::optional<int> RunSession::Start() {
  const RunOptions& o = options_;
  std::string error;

  // Where the run keeps its files: an explicit folder that cannot be used is an error; the default
  // one falls back to memory with a warning.
  if (o.dataDir) {
    if (!PrepareDataFolder(*o.dataDir, error)) return Refuse(error);
    data_ = *o.dataDir;
  } else {
    data_ = engine::DefaultDataFolder();
    if (!PrepareDataFolder(data_, error)) {
      std::fprintf(stderr, "boxing: %s; nothing will be saved (choose a folder with --data-dir)\n", error.c_str());
      data_.clear();
    }
  }
  if (!std::filesystem::is_directory(o.assetsDir / "scenes")) {
    return Refuse("the assets folder " + o.assetsDir.string() + " has no scenes/ folder");
  }

  if (!o.replay.empty()) {
    replay_ = engine::ReplayTouchSource::Load(o.replay, error);
    if (!replay_) return Refuse(error);
    if (!CheckRecordedLevels(replay_->Header(), error)) return Refuse(o.replay.string() + ": " + error);
  }

  // A window paces the frames by the clock; headless, every frame is 1/60 s; a replay repeats the
  // recorded deltas. A recording remembers each delta the engine got.
  std::unique_ptr<engine::Clock> clock;
  if (replay_) {
    clock = std::make_unique<engine::ReplayClock>(*replay_);
  } else if (o.window) {
    auto c = std::make_unique<engine::PacedClock>();
    paced_ = c.get();
    clock = std::move(c);
  } else {
    clock = std::make_unique<engine::HeadlessClock>();
  }
  if (!o.record.empty()) {
    auto c = std::make_unique<engine::RecordingClock>(std::move(clock));
    recordingClock_ = c.get();
    clock = std::move(c);
  }
  // For this run only: a runner called in process leaves the device as it found it.
  if (o.offline) offline_ = std::make_unique<engine::ForcedReachability>(engine::InternetReachability::NotReachable);
  engine::EngineOptions engineOptions;
  engineOptions.clock = std::move(clock);
  engine_ = std::make_unique<engine::Engine>(std::move(engineOptions));
  engine::Engine& engine = *engine_;

  const engine::RecordingHeader* recorded = replay_ ? &replay_->Header() : nullptr;
  RunServicesOptions services;
  services.dataFolder = data_;
  services.seed = recorded ? recorded->seed : o.seed.value_or(1);
  services.screenWidth = recorded ? recorded->screenWidth : o.screenWidth.value_or(services.screenWidth);
  services.screenHeight = recorded ? recorded->screenHeight : o.screenHeight.value_or(services.screenHeight);
  InstallRunServices(engine, services);
  if (recorded) RestoreSettings(*recorded);
  engine::Input& input = *engine.Service<engine::Input>();
  sceneFiles_ = std::make_unique<engine::SceneFileSource>(o.assetsDir.string());
  engine.Scenes().AddSource(*sceneFiles_);

  std::string scene = recorded ? recorded->scene : o.scene;
  if (scene.empty()) scene = StartLevelFromProgress(engine);
  if (!engine.Scenes().HasScene(scene)) return Refuse(UnknownScene(scene, o.assetsDir));

  // Where the touches come from: the recording, the window (mouse and fingers; the autopilot moves
  // the mouse of a watched run), or headless the autopilot's pointer.
  autopilot_ = std::make_unique<Autopilot>(engine);
  auto drive = [pilot = autopilot_.get()](uint64_t frame, engine::PointerTouchSource& p) { pilot->Drive(frame, p); };
  engine::TouchSource* touches = nullptr;
  if (replay_) {
    touches = replay_.get();
  } else if (o.window) {
    touches = &windowTouches_;
    if (o.autoplay) windowTouches_.Mouse().SetDriver(drive);
  } else if (o.autoplay) {
    pointer_.SetDriver(drive);
    touches = &pointer_;
  }

  if (!o.record.empty()) {
    engine::RecordingHeader header;
    header.seed = services.seed;
    header.scene = scene;
    header.screenWidth = input.ScreenWidth();
    header.screenHeight = input.ScreenHeight();
    header.settings = engine::CurrentSettings().Snapshot();
    recorder_ = engine::RecordingTouchSource::Create(o.record, header, {touches, recordingClock_, &input}, error);
    if (!recorder_) return Refuse(error);
    touches = recorder_.get();
  }

  hooks_ = std::make_unique<RunHooks>(engine);
  if (touches) hooks_->SetTouchSource(*touches);
  monitor_ = std::make_unique<RunMonitor>(engine, LimitsOf(o, replay_.get()));
  hooks_->OnSceneLoad([this](const engine::SceneInfo& info, bool ok, const std::string& why) {
    monitor_->SceneLoaded(info, ok, why);
    if (ok) autopilot_->SceneChanged();
  });
  if (!engine.Scenes().LoadNow(engine, scene, engine::SceneLoadMode::Replace, &error)) {
    std::fprintf(stderr, "boxing: the scene %s failed to load: %s\n", scene.c_str(), error.c_str());
    return 1;
  }
  started_ = true;
  if (o.window) return OpenWindow();
  if (LimitsOf(o, replay_.get()).frames == uint64_t{0}) monitor_->Stop();
  return std::nullopt;
}

std::optional<int> RunSession::OpenWindow() {
  const RunOptions& o = options_;
  engine::WindowOptions window;
  window.clock = paced_;
  window.touches = replay_ ? nullptr : &windowTouches_;
  // A reload nobody asked for would make an autopilot's, a recorded or a replayed run differ from
  // its headless twin: only a person's plain session follows saved files.
  window.reloadOnSave = !o.autoplay && !replay_ && o.record.empty();
  window.screenshotPath = o.screenshot;
  window.screenshotAfterSeconds = o.ScreenshotAfter();
  framesSeen_ = engine_->GetTime().FrameCount();
  window.onFrame = [this](engine::WindowSession& session) { AfterWindowFrame(session); };
  window_ = std::make_unique<engine::WindowSession>(*engine_, window);
  std::string error;
  if (!window_->Open(error) || !window_->Begin()) {
    std::fprintf(stderr, "boxing: %s\n", error.c_str());
    started_ = false;
    return 1;
  }
  return std::nullopt;
}

void RunSession::CheckRecording() {
  if (recorder_ && recorder_->Failed()) monitor_->Stop(recorder_->Error(), 1);
}

void RunSession::AfterWindowFrame(engine::WindowSession& session) {
  const RunOptions& o = options_;
  if (extras_.onWindowFrame) extras_.onWindowFrame(session);
  if (engine_->GetTime().FrameCount() != framesSeen_) {
    framesSeen_ = engine_->GetTime().FrameCount();
    monitor_->AfterFrame();
  }
  CheckRecording();
  // The screenshot is taken before this call in the frame that reaches its time.
  const bool screenshotDone = o.screenshot.empty() || session.ScreenshotTaken();
  if (o.seconds && session.Seconds() >= *o.seconds && screenshotDone) monitor_->Stop();
  if (monitor_->Over()) session.RequestQuit();
}

bool RunSession::Step() {
  if (!started_ || finished_) return false;
  if (window_) return window_->Step();
  if (monitor_->Over()) return false;
  if (replay_) {
    if (auto size = replay_->ScreenChangeAt(engine_->GetTime().FrameCount() + 1)) {
      engine_->Service<engine::Input>()->SetScreenSize(size->x, size->y);
    }
  }
  engine_->RunFrame();
  monitor_->AfterFrame();
  CheckRecording();
  return !monitor_->Over();
}

int RunSession::Finish() {
  if (!started_ || finished_) return 1;
  finished_ = true;
  bool screenshotMissing = false;
  if (window_) {
    window_->End();
    monitor_->Stop();  // closed by hand, or the engine quit
    screenshotMissing = !options_.screenshot.empty() && window_->LastScreenshotPath() != options_.screenshot;
    window_.reset();  // the window closes before the recording and the settings are finished
  } else {
    engine_->NotifyQuit();
  }

  int code = monitor_->ExitCode();
  if (recorder_ && !recorder_->Finish(engine_->GetTime().FrameCount())) {
    std::fprintf(stderr, "boxing: %s\n", recorder_->Error().c_str());
    if (code == 0) code = 1;
  }
  if (screenshotMissing && code == 0) {
    std::fprintf(stderr, "boxing: no screenshot was saved to %s (the run ended first, or it could not be written)\n",
                 options_.screenshot.string().c_str());
    code = 1;
  }
  // Settings the store could not write (locked by another program, read-only) fail the run.
  if (!engine::CurrentSettings().SaveBeforeExit() && code == 0) code = 1;
  if (code == 0) monitor_->PrintSummary();
  return code;
}

}  // namespace app
