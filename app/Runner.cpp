#include "app/Runner.h"

#include <cstdio>
#include <memory>
#include <optional>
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
#include "engine/input/PointerTouchSource.h"
#include "engine/input/RecordedClock.h"
#include "engine/network/DeviceReachability.h"
#include "engine/scene/SceneFileSource.h"
#include "engine/settings/DataFolder.h"
#include "engine/window/PacedClock.h"
#include "engine/window/WindowOptions.h"
#include "engine/window/WindowSession.h"
#include "engine/window/WindowTouchSource.h"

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

int Run(const RunOptions& o, const RunExtras& extras) {
  std::string error;

  // Where the run keeps its files: an explicit folder that cannot be used is an error; the default
  // one falls back to memory with a warning.
  std::filesystem::path data;
  if (o.dataDir) {
    if (!PrepareDataFolder(*o.dataDir, error)) return Refuse(error);
    data = *o.dataDir;
  } else {
    data = engine::DefaultDataFolder();
    if (!PrepareDataFolder(data, error)) {
      std::fprintf(stderr, "boxing: %s; nothing will be saved (choose a folder with --data-dir)\n", error.c_str());
      data.clear();
    }
  }
  if (!std::filesystem::is_directory(o.assetsDir / "scenes")) {
    return Refuse("the assets folder " + o.assetsDir.string() + " has no scenes/ folder");
  }

  std::unique_ptr<engine::ReplayTouchSource> replay;
  if (!o.replay.empty()) {
    replay = engine::ReplayTouchSource::Load(o.replay, error);
    if (!replay) return Refuse(error);
    if (!CheckRecordedLevels(replay->Header(), error)) return Refuse(o.replay.string() + ": " + error);
  }

  // A window paces the frames by the clock; headless, every frame is 1/60 s; a replay repeats the
  // recorded deltas. A recording remembers each delta the engine got.
  std::unique_ptr<engine::Clock> clock;
  engine::PacedClock* paced = nullptr;
  if (replay) {
    clock = std::make_unique<engine::ReplayClock>(*replay);
  } else if (o.window) {
    auto c = std::make_unique<engine::PacedClock>();
    paced = c.get();
    clock = std::move(c);
  } else {
    clock = std::make_unique<engine::HeadlessClock>();
  }
  engine::RecordingClock* recordingClock = nullptr;
  if (!o.record.empty()) {
    auto c = std::make_unique<engine::RecordingClock>(std::move(clock));
    recordingClock = c.get();
    clock = std::move(c);
  }
  // For this run only: a runner called in process leaves the device as it found it.
  std::optional<engine::ForcedReachability> offline;
  if (o.offline) offline.emplace(engine::InternetReachability::NotReachable);
  engine::EngineOptions engineOptions;
  engineOptions.clock = std::move(clock);
  engine::Engine engine(std::move(engineOptions));

  const engine::RecordingHeader* recorded = replay ? &replay->Header() : nullptr;
  RunServicesOptions services;
  services.dataFolder = data;
  services.seed = recorded ? recorded->seed : o.seed.value_or(1);
  services.screenWidth = recorded ? recorded->screenWidth : o.screenWidth.value_or(services.screenWidth);
  services.screenHeight = recorded ? recorded->screenHeight : o.screenHeight.value_or(services.screenHeight);
  InstallRunServices(engine, services);
  if (recorded) RestoreSettings(*recorded);
  engine::Input& input = *engine.Service<engine::Input>();
  engine::SceneFileSource sceneFiles(o.assetsDir.string());
  engine.Scenes().AddSource(sceneFiles);

  std::string scene = recorded ? recorded->scene : o.scene;
  if (scene.empty()) scene = StartLevelFromProgress(engine);
  if (!engine.Scenes().HasScene(scene)) return Refuse(UnknownScene(scene, o.assetsDir));

  // Where the touches come from: the recording, the window (mouse and fingers; the autopilot moves
  // the mouse of a watched run), or headless the autopilot's pointer.
  engine::WindowTouchSource windowTouches;
  engine::PointerTouchSource pointer;
  Autopilot autopilot(engine);
  auto drive = [&autopilot](uint64_t frame, engine::PointerTouchSource& p) { autopilot.Drive(frame, p); };
  engine::TouchSource* touches = nullptr;
  if (replay) {
    touches = replay.get();
  } else if (o.window) {
    touches = &windowTouches;
    if (o.autoplay) windowTouches.Mouse().SetDriver(drive);
  } else if (o.autoplay) {
    pointer.SetDriver(drive);
    touches = &pointer;
  }

  std::unique_ptr<engine::RecordingTouchSource> recorder;
  if (!o.record.empty()) {
    engine::RecordingHeader header;
    header.seed = services.seed;
    header.scene = scene;
    header.screenWidth = input.ScreenWidth();
    header.screenHeight = input.ScreenHeight();
    header.settings = engine::CurrentSettings().Snapshot();
    recorder = engine::RecordingTouchSource::Create(o.record, header, {touches, recordingClock, &input}, error);
    if (!recorder) return Refuse(error);
    touches = recorder.get();
  }

  RunHooks hooks(engine);
  if (touches) hooks.SetTouchSource(*touches);
  RunMonitor monitor(engine, LimitsOf(o, replay.get()));
  hooks.OnSceneLoad([&](const engine::SceneInfo& info, bool ok, const std::string& why) {
    monitor.SceneLoaded(info, ok, why);
    if (ok) autopilot.SceneChanged();
  });
  if (!engine.Scenes().LoadNow(engine, scene, engine::SceneLoadMode::Replace, &error)) {
    std::fprintf(stderr, "boxing: the scene %s failed to load: %s\n", scene.c_str(), error.c_str());
    return 1;
  }
  auto checkRecording = [&] {
    if (recorder && recorder->Failed()) monitor.Stop(recorder->Error(), 1);
  };

  bool screenshotMissing = false;
  if (!o.window) {
    if (LimitsOf(o, replay.get()).frames == uint64_t{0}) monitor.Stop();
    while (!monitor.Over()) {
      if (replay) {
        if (auto size = replay->ScreenChangeAt(engine.GetTime().FrameCount() + 1)) input.SetScreenSize(size->x, size->y);
      }
      engine.RunFrame();
      monitor.AfterFrame();
      checkRecording();
    }
    engine.NotifyQuit();
  } else {
    engine::WindowOptions window;
    window.clock = paced;
    window.touches = replay ? nullptr : &windowTouches;
    // A reload nobody asked for would make an autopilot's, a recorded or a replayed run differ from
    // its headless twin: only a person's plain session follows saved files.
    window.reloadOnSave = !o.autoplay && !replay && o.record.empty();
    window.screenshotPath = o.screenshot;
    window.screenshotAfterSeconds = o.ScreenshotAfter();
    uint64_t framesSeen = engine.GetTime().FrameCount();
    window.onFrame = [&](engine::WindowSession& session) {
      if (extras.onWindowFrame) extras.onWindowFrame(session);
      if (engine.GetTime().FrameCount() != framesSeen) {
        framesSeen = engine.GetTime().FrameCount();
        monitor.AfterFrame();
      }
      checkRecording();
      // The screenshot is taken before this call in the frame that reaches its time.
      const bool screenshotDone = o.screenshot.empty() || session.ScreenshotTaken();
      if (o.seconds && session.Seconds() >= *o.seconds && screenshotDone) monitor.Stop();
      if (monitor.Over()) session.RequestQuit();
    };
    engine::WindowSession session(engine, window);
    if (!session.Open(error)) {
      std::fprintf(stderr, "boxing: %s\n", error.c_str());
      return 1;
    }
    session.Run();
    monitor.Stop();  // closed by hand, or the engine quit
    screenshotMissing = !o.screenshot.empty() && session.LastScreenshotPath() != o.screenshot;
  }

  int code = monitor.ExitCode();
  if (recorder && !recorder->Finish(engine.GetTime().FrameCount())) {
    std::fprintf(stderr, "boxing: %s\n", recorder->Error().c_str());
    if (code == 0) code = 1;
  }
  if (screenshotMissing && code == 0) {
    std::fprintf(stderr, "boxing: no screenshot was saved to %s (the run ended first, or it could not be written)\n",
                 o.screenshot.string().c_str());
    code = 1;
  }
  // Settings the store could not write (locked by another program, read-only) fail the run.
  if (!engine::CurrentSettings().SaveBeforeExit() && code == 0) code = 1;
  if (code == 0) monitor.PrintSummary();
  return code;
}

}  // namespace app
