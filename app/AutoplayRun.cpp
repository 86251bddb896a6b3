/*
 * Steps the engine frame by frame until the requested levels are played, with touches from the
 * autopilot or a loaded recording, optionally passed through a recorder. A replay's settings, seed
 * and screen size go in before the first scene loads, so that the level starts from the recorded
 * state. Progress comes from three places: a scene-load listener, the analytics event list and the
 * HUD's death counter. The listener sets flags that the loop reads after each frame to decide
 * between success, a failed load and going on.
 */
#include "app/AutoplayRun.h"

#include <cstdio>
#include <memory>
#include <string>

#include "app/Autopilot.h"
#include "app/RunServices.h"
#include "engine/analytics/Analytics.h"
#include "engine/app/Application.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/input/InputRecording.h"
#include "engine/input/PointerTouchSource.h"
#include "game/NPCBehaviour.h"
#include "game/UIManager.h"

namespace app {
namespace {

std::string Score(const std::optional<int>& score) { return score ? std::to_string(*score) : std::string("none"); }

// Clears the store first, so a key that the recording lacks falls back to its default instead of
// keeping a local value. A variant holds one alternative at a time, so at most one of the three
// tests below matches for a key.
void RestoreSettings(const engine::RecordingHeader& header) {
  engine::SettingsStore& store = engine::CurrentSettings();
  store.DeleteAll();
  for (const auto& [key, value] : header.settings) {
    if (const int* i = std::get_if<int>(&value)) store.SetInt(key, *i);
    if (const float* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
    if (const std::string* s = std::get_if<std::string>(&value)) store.SetString(key, *s);
  }
}

}  // namespace

int RunAutoplay(engine::Engine& engine, const RunnerOptions& options) {
  engine::Input& input = *engine.Service<engine::Input>();
  std::string error;

  std::unique_ptr<engine::ReplayTouchSource> replay;
  std::string startScene = options.scene;
  if (!options.replay.empty()) {
    replay = engine::ReplayTouchSource::Load(options.replay, error);
    if (!replay) {
      std::fprintf(stderr, "boxing: %s\n", error.c_str());
      return 2;
    }
    const engine::RecordingHeader& h = replay->Header();
    RestoreSettings(h);
    engine::Application::Of(engine)->Rand().Seed(h.seed);
    input.SetScreenSize(h.screenWidth, h.screenHeight);
    startScene = h.scene;
  }
  // Reads progress after RestoreSettings, so a recording without a scene name starts from the
  // recorded progress and not the local one.
  if (startScene.empty()) startScene = StartLevelFromProgress(engine);

  engine::PointerTouchSource pointer;
  Autopilot autopilot(engine);
  pointer.SetDriver([&autopilot](uint64_t frame, engine::PointerTouchSource& p) { autopilot.Drive(frame, p); });
  engine::TouchSource* source = replay ? static_cast<engine::TouchSource*>(replay.get()) : &pointer;

  // The recorder wraps whichever source was chosen above. Its header is filled before the first
  // scene loads, because a replay needs the settings as they stood at the start, not as the levels
  // change them.
  std::unique_ptr<engine::RecordingTouchSource> recorder;
  if (!options.record.empty()) {
    engine::RecordingHeader header;
    header.seed = engine::Application::Of(engine)->Seed();
    header.scene = startScene;
    header.screenWidth = input.ScreenWidth();
    header.screenHeight = input.ScreenHeight();
    header.settings = engine::CurrentSettings().Snapshot();
    recorder = engine::RecordingTouchSource::Create(options.record, header, *source, error);
    if (!recorder) {
      std::fprintf(stderr, "boxing: %s\n", error.c_str());
      return 2;
    }
    source = recorder.get();
  }
  // Declared after the pointer, autopilot, replay and recorder, so it is destroyed before them and
  // detaches the source and listener while they still exist.
  RunHooks hooks(engine);
  hooks.SetTouchSource(*source);

  // The level flow, as it happens.
  int completed = 0;
  bool loadedAfterLast = false;
  bool loadFailed = false;
  double levelStartTime = 0.0;
  double sceneStartTime = 0.0;
  int lastDeaths = 0;
  hooks.OnSceneLoad([&](const engine::SceneInfo& info, bool ok, const std::string& why) {
    if (!ok) {
      std::printf("scene failed: %s: %s\n", info.name.c_str(), why.c_str());
      loadFailed = true;
      return;
    }
    std::printf("scene loaded: %s (frame %llu)\n", info.name.c_str(),
                static_cast<unsigned long long>(engine.GetTime().FrameCount()));
    autopilot.SceneChanged();
    // Restarts the timeout clock, so options.levelTimeout limits each scene and not the whole run.
    sceneStartTime = engine.GetTime().GameTime();
    lastDeaths = 0;
    // With two levels, the load that follows the second completion sets this flag. The first load
    // cannot set it, since completed is 0 and the parser demands at least one level.
    if (completed == options.levels) loadedAfterLast = true;
  });
  if (!engine.Scenes().LoadNow(engine, startScene, engine::SceneLoadMode::Replace)) return 1;

  engine::Analytics* analytics = engine.Service<engine::Analytics>();
  // Events already logged by now are skipped; the loop reports those that its own frames add.
  size_t eventsSeen = analytics ? analytics->Events().size() : 0;
  for (;;) {
    engine.RunFrame();
    const double now = engine.GetTime().GameTime();
    if (analytics) {
      const auto& events = analytics->Events();
      for (; eventsSeen < events.size(); ++eventsSeen) {
        const engine::AnalyticsEvent& e = events[eventsSeen];
        if (e.event == "level_started") {
          levelStartTime = now;
          std::printf("level started: level %d, score %s\n", e.level, Score(e.score).c_str());
        } else {
          // Whatever is not a level start counts as a completion. A level started at 12.0 and
          // completed at 40.5 prints 28.50 game seconds.
          ++completed;
          std::printf("level completed: level %d, score %s, %.2f game seconds\n", e.level, Score(e.score).c_str(),
                      now - levelStartTime);
        }
      }
    }
    // Compares against the last printed count, so two deaths within one frame give one line with
    // the new total.
    if (UIManager* hud = UIManager::Instance(); hud && hud->enemyDiedCounter != lastDeaths) {
      lastDeaths = hud->enemyDiedCounter;
      const NPCBehaviour* roster = NPCBehaviour::Instance.Get();
      std::printf("death: %d of %d (frame %llu)\n", lastDeaths, roster ? roster->totalEnemyOnLevel : 0,
                  static_cast<unsigned long long>(engine.GetTime().FrameCount()));
    }
    // Piped output is usually block buffered; flushing each frame lets a reader follow the run
    // live.
    std::fflush(stdout);
    if (loadedAfterLast) break;
    if (loadFailed) {
      std::fprintf(stderr, "boxing: a scene failed to load\n");
      return 1;
    }
    if (now - sceneStartTime > options.levelTimeout) {
      std::fprintf(stderr, "boxing: %s did not complete within %.0f game seconds\n",
                   engine.Scenes().ActiveSceneName().c_str(), options.levelTimeout);
      return 3;
    }
    // Allows 600 frames past the last recorded one, 10 seconds at 1/60 s each, for the final level
    // to finish and the next scene to load.
    if (replay && engine.GetTime().FrameCount() > replay->LastFrame() + 600) {
      std::fprintf(stderr, "boxing: the recording ended before %d levels were played\n", options.levels);
      return 3;
    }
  }
  engine.NotifyQuit();
  std::printf("played %d levels in %llu frames\n", completed, static_cast<unsigned long long>(engine.GetTime().FrameCount()));
  return 0;
}

}  // namespace app
