/*
 * Runs a VideoPlayerController inside a headless engine, frame by frame, and checks when and how
 * often its end event fires. Build makes a new engine with one object and hooks a listener that
 * counts the events and records the frame of the latest. Each test then steps frames, in some
 * cases stopping the player or the clock between them, and compares the count, the frame or the
 * captured log.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/video/VideoClipPlayer.h"
#include "gameplay_service/VideoPlayerController.h"
#include "tests/engine/video/VideoTestClips.h"

namespace com::orvane::gameplay::service {
namespace {

constexpr int kGraceFrames = 150;      // 2.5 s at the headless 1/60 s
constexpr int kDemoClipFrames = 360;  // 6 s

class VideoPlayerControllerTest : public engine::test::VideoClipFiles {
 protected:
  engine::LogCapture log;
  std::unique_ptr<engine::Engine> engine;
  // Points at a component of the current engine's object and does not own it, so it is valid only
  // until the next Build. It stays null when Build is called without a player.
  engine::VideoClipPlayer* player = nullptr;
  int ends = 0;
  int endFrame = -1;

  // A fresh run with one object: its video player (if any) and the controller. The controller's
  // first frame is frame 1.
  void Build(bool withPlayer, const char* file = "video/DemoAd.mp4", bool looping = false) {
    player = nullptr;
    ends = 0;
    endFrame = -1;
    log.Clear();
    // The old engine is destroyed before the new one is constructed, so two never exist at once.
    engine.reset();
    engine = std::make_unique<engine::Engine>();
    engine::SceneObject& screen = engine->CreateObject("screen");
    if (withPlayer) {
      player = &screen.AddComponent<engine::VideoClipPlayer>();
      player->clip = Clip(file);
      player->isLooping = looping;
    }
    auto& controller = screen.AddComponent<VideoPlayerController>();
    controller.OnVideoEnd.AddListener(engine::Callback<>::FromCallable([this] {
      ++ends;
      endFrame = static_cast<int>(engine->GetTime().FrameCount());
    }));
  }
};

// When the end event comes, by what happens to the player after the first frame.
TEST_F(VideoPlayerControllerTest, TheEndEventComesOnceWhenThePlayerStops) {
  struct Case {
    const char* name;
    // The stop lands between two frames, so the controller can first see it in the next one:
    // stopped after 200, it ends at 201.
    int stopAfterFrame;  // other code stops the player after this frame; 0: never
    int expectedEndFrame;
  };
  const Case cases[] = {
      {"played to its end: the frame its 6 s are up", 0, 1 + kDemoClipFrames},
      {"stopped within the first 2.5 s: at the end of the wait", 60, 1 + kGraceFrames},
      {"stopped later: at the next check", 200, 201},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Build(true);
    engine->RunFrame();
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_DOUBLE_EQ(player->PlaybackTime(), 0.0);  // played in frame 1: time runs from frame 2
    // Runs to frame 720, well past the latest expected end at 361, so a repeated event would show
    // in the count.
    for (int f = 2; f <= 2 * kDemoClipFrames; ++f) {
      engine->RunFrame();
      if (f == c.stopAfterFrame) player->Stop();
    }
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(endFrame, c.expectedEndFrame);
    EXPECT_TRUE(log.Lines().empty());
  }
}

TEST_F(VideoPlayerControllerTest, ALoopingClipNeverEnds) {
  Build(true, "video/DemoAd.mp4", true);
  engine->RunFrames(4 * kDemoClipFrames);
  EXPECT_TRUE(player->IsPlaying());
  EXPECT_EQ(ends, 0);
}

TEST_F(VideoPlayerControllerTest, TheFirstWaitStandsStillWithGameTime) {
  Build(true);
  engine->RunFrame();
  player->Stop();
  engine->GetTime().SetTimeScale(0.0f);
  // These 450 frames are three times the wait, yet add no game time; the 150 at normal scale must
  // then supply all of it.
  engine->RunFrames(3 * kGraceFrames);
  EXPECT_EQ(ends, 0);
  engine->GetTime().SetTimeScale(1.0f);
  engine->RunFrames(kGraceFrames);
  EXPECT_EQ(ends, 1);
}

TEST_F(VideoPlayerControllerTest, AClipThatDoesNotOpenEndsAfterTheWaitWithThePlayersOneError) {
  Build(true, "video/NotAClip.mp4");
  engine->RunFrames(kGraceFrames + 10);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(endFrame, 1 + kGraceFrames);
  EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(VideoPlayerControllerTest, WithoutAVideoPlayerItLogsAnErrorAndNeverCallsTheEndEvent) {
  Build(false);
  engine->RunFrames(2 * kDemoClipFrames);
  EXPECT_EQ(ends, 0);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "VideoPlayerController on \"screen\": the object has no video player"));
  // A single line after 720 frames shows that the error is not repeated each frame.
  EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
}  // namespace com::orvane::gameplay::service
