/*
 * Reports a run's progress and decides when it ends and with which exit code. SceneLoaded only
 * records what happened; AfterFrame, called after a frame, prints new events and deaths and then
 * acts on those records and the limits. Finish stores the result and sets `over_`, after which
 * AfterFrame and Stop change nothing.
 */
#include "app/RunMonitor.h"

#include <cstdio>

#include "engine/analytics/Analytics.h"
#include "engine/core/Engine.h"
#include "game/NPCBehaviour.h"
#include "game/UIManager.h"

namespace app {
namespace {

std::string Score(const std::optional<int>& score) { return score ? std::to_string(*score) : std::string("none"); }

unsigned long long FrameOf(const engine::Engine& engine) {
  return static_cast<unsigned long long>(engine.GetTime().FrameCount());
}

}  // namespace

void RunMonitor::SceneLoaded(const engine::SceneInfo& info, bool ok, const std::string& why) {
  if (!ok) {
    std::printf("scene failed: %s: %s\n", info.name.c_str(), why.c_str());
    // A failed load may be survived only if the limits allow it and some scene is still active to
    // go on with.
    if (!limits_.keepSceneOnFailedLoad || engine_.Scenes().ActiveSceneName().empty()) loadFailed_ = true;
    return;
  }
  std::printf("scene loaded: %s (frame %llu)\n", info.name.c_str(), FrameOf(engine_));
  sceneStartTime_ = engine_.GetTime().GameTime();
  lastDeaths_ = 0;
  // The run ends on the load that follows the last level, not on its completion: with a limit of
  // 3, the third completion raises the count and the next scene load sets this flag.
  if (limits_.levels && completed_ >= *limits_.levels) loadedAfterLast_ = true;
}

bool RunMonitor::AfterFrame() {
  if (over_) return true;
  const double now = engine_.GetTime().GameTime();
  if (engine::Analytics* analytics = engine_.Service<engine::Analytics>()) {
    const auto& events = analytics->Events();
    // `eventsSeen_` carries over between frames, so each event is reported once. Any event other
    // than level_started counts as a completed level.
    for (; eventsSeen_ < events.size(); ++eventsSeen_) {
      const engine::AnalyticsEvent& e = events[eventsSeen_];
      if (e.event == "level_started") {
        levelStartTime_ = now;
        std::printf("level started: level %d, score %s\n", e.level, Score(e.score).c_str());
      } else {
        ++completed_;
        std::printf("level completed: level %d, score %s, %.2f game seconds\n", e.level, Score(e.score).c_str(),
                    now - levelStartTime_);
      }
    }
  }
  // Compares totals, so two deaths in one frame give one line with the new count.
  if (UIManager* hud = UIManager::Instance(); hud && hud->enemyDiedCounter != lastDeaths_) {
    lastDeaths_ = hud->enemyDiedCounter;
    const NPCBehaviour* roster = NPCBehaviour::Instance.Get();
    std::printf("death: %d of %d (frame %llu)\n", lastDeaths_, roster ? roster->totalEnemyOnLevel : 0, FrameOf(engine_));
  }
  std::fflush(stdout);

  const uint64_t frame = engine_.GetTime().FrameCount();
  // The first match decides, so the order matters: a failed load outranks success, and reaching
  // the scene after the last level outranks a timeout or frame limit met in the same frame.
  if (loadFailed_) {
    Finish(1, "a scene failed to load");
  } else if (loadedAfterLast_) {
    Finish(0, {});
  } else if (limits_.levelTimeout && now - sceneStartTime_ > *limits_.levelTimeout) {
    Finish(3, engine_.Scenes().ActiveSceneName() + " did not complete within " +
                  std::to_string(static_cast<int>(*limits_.levelTimeout)) + " game seconds");
  } else if (limits_.lastFrame && frame >= *limits_.lastFrame) {
    EndOfRun("the recording ended");
  } else if (limits_.frames && frame >= *limits_.frames) {
    EndOfRun("the frame limit was reached");
  } else if (engine_.QuitRequested()) {
    Finish(0, {});
  }
  return over_;
}

void RunMonitor::EndOfRun(const char* what) {
  // Running out of frames is a failure only when a number of levels was asked for: 2 completed of
  // 3 gives exit code 3, while without that request the run ends with 0.
  if (limits_.levelsAsked && limits_.levels && completed_ < *limits_.levels) {
    Finish(3, std::string(what) + " after " + std::to_string(completed_) + " of " + std::to_string(*limits_.levels) +
                  " levels");
  } else {
    Finish(0, {});
  }
}

void RunMonitor::Stop(const std::string& failure, int code) {
  // A result already reached stands; a later stop cannot replace its exit code.
  if (over_) return;
  if (failure.empty()) {
    EndOfRun("the run stopped");
  } else {
    Finish(code, failure);
  }
}

void RunMonitor::Finish(int code, const std::string& message) {
  over_ = true;
  exitCode_ = code;
  if (!message.empty()) std::fprintf(stderr, "boxing: %s\n", message.c_str());
}

void RunMonitor::PrintSummary() const {
  if (limits_.countLevels) {
    std::printf("played %d levels in %llu frames\n", completed_, FrameOf(engine_));
  } else {
    std::printf("ran %llu frames, %.3f s of game time\n", FrameOf(engine_), engine_.GetTime().GameTime());
  }
  std::fflush(stdout);
}

}  // namespace app
