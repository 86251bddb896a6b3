/*
 * Tests a video player that runs on the engine's clock and decodes pictures only when they are
 * read. The fixture creates a player on an object, counts its end events and captures the log.
 * Tests set a clip, call Play and run frames, then check the time, the picture or the errors
 * logged. Play works between frames, so time first advances in the frame that follows it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/video/VideoClipPlayer.h"
#include "tests/engine/video/VideoTestClips.h"

namespace engine {
namespace {

constexpr int kFramesInDemoClip = 360;  // 6 s at the headless 1/60 s

class VideoClipPlayerTest : public test::VideoClipFiles {
 protected:
  // Declared before the engine, so it is there when the engine starts and outlives it.
  LogCapture log;
  Engine engine;
  // The object's name is part of the error text that a test below looks for.
  VideoClipPlayer& player = engine.CreateObject("screen").AddComponent<VideoClipPlayer>();
  int ends = 0;

  void SetUp() override {
    // The base class has its own set-up, which has to run as well because this override hides it.
    VideoClipFiles::SetUp();
    player.onClipEnd.AddListener(Callback<>::FromCallable([this] { ++ends; }));
  }
  int Errors() const {
    int n = 0;
    for (const LogLine& l : log.Lines()) n += l.level == LogLevel::Error ? 1 : 0;
    return n;
  }
};

TEST_F(VideoClipPlayerTest, TimeRunsOnTheRealDeltaFromTheFrameAfterPlayToTheClipsLength) {
  player.clip = Clip("video/DemoAd.mp4");
  engine.RunFrame();
  player.Play();
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_DOUBLE_EQ(player.PlaybackTime(), 0.0);
  EXPECT_NEAR(player.ClipDuration(), 6.0, 0.05);
  engine.RunFrame();
  EXPECT_NEAR(player.PlaybackTime(), 1.0 / 60.0, 1e-6);
  // With the frame above this makes 359, about 5.98 s, so the clip is still playing. The next
  // frame reaches its end.
  engine.RunFrames(kFramesInDemoClip - 2);
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_EQ(ends, 0);
  engine.RunFrame();
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(ends, 1);
  EXPECT_DOUBLE_EQ(player.PlaybackTime(), 0.0);
  // Two more seconds show that the end is reported once and not again in each later frame.
  engine.RunFrames(120);
  EXPECT_EQ(ends, 1);
  // Headless, nothing read a picture, so nothing was decoded.
  EXPECT_EQ(player.FrameSerial(), 0u);
  EXPECT_EQ(Errors(), 0);
}

TEST_F(VideoClipPlayerTest, ALoopingClipStartsOverAndNeverEnds) {
  player.clip = Clip("video/DemoAd.mp4");
  player.isLooping = true;
  player.Play();
  double latest = 0.0;
  bool wrapped = false;
  // Long enough for about three passes through the clip. A time lower than the previous frame's
  // shows that it started over.
  for (int i = 0; i < 3 * kFramesInDemoClip; ++i) {
    engine.RunFrame();
    wrapped = wrapped || player.PlaybackTime() < latest;
    latest = player.PlaybackTime();
    ASSERT_LT(latest, player.ClipDuration());
  }
  EXPECT_TRUE(wrapped);
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_EQ(ends, 0);
}

TEST_F(VideoClipPlayerTest, StopRewindsWithoutTheEndEventAndPlayWhilePlayingKeepsGoing) {
  player.clip = Clip("video/DemoAd.mp4");
  player.Play();
  engine.RunFrames(30);
  player.Play();
  engine.RunFrames(30);
  // 60 frames make one second. Had the second Play started over, this would be 0.5.
  EXPECT_NEAR(player.PlaybackTime(), 1.0, 1e-4);
  player.Stop();
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_DOUBLE_EQ(player.PlaybackTime(), 0.0);
  // A full clip length after Stop, in which an end event would show up if the player were still
  // counting.
  engine.RunFrames(kFramesInDemoClip);
  EXPECT_EQ(ends, 0);
  player.Play();
  engine.RunFrames(kFramesInDemoClip);
  EXPECT_EQ(ends, 1);
}

TEST_F(VideoClipPlayerTest, PicturesAreDecodedWhenReadAndTheSerialTellsAChange) {
  player.clip = Clip("video/DemoAd.mp4");
  player.Play();
  const VideoFrame first = player.CurrentFrame();
  ASSERT_NE(first.rgba, nullptr);
  EXPECT_EQ(first.width, 320);
  EXPECT_EQ(first.height, 180);
  // A copy of the 320 x 180 picture at four bytes a pixel, kept to compare with the later one.
  const std::vector<uint8_t> firstPixels(first.rgba, first.rgba + 320 * 180 * 4);
  EXPECT_EQ(player.CurrentFrame().serial, first.serial);  // the same time: the same picture

  engine.RunFrames(30);
  const VideoFrame later = player.CurrentFrame();
  ASSERT_NE(later.rgba, nullptr);
  EXPECT_NE(later.serial, first.serial);
  EXPECT_NE(std::vector<uint8_t>(later.rgba, later.rgba + 320 * 180 * 4), firstPixels);

  player.Stop();
  const VideoFrame stopped = player.CurrentFrame();
  EXPECT_EQ(stopped.rgba, nullptr);
  // Stopping changes the serial too, so a reader that only compares serials notices that the
  // picture is gone.
  EXPECT_NE(stopped.serial, later.serial);
  EXPECT_EQ(Errors(), 0);
}

TEST_F(VideoClipPlayerTest, AClipThatCannotBeOpenedGivesOneErrorLineAndDoesNotPlay) {
  struct Case {
    const char* name;
    const char* file;  // null: no clip set
  };
  const Case cases[] = {
      {"no clip", nullptr},
      {"a missing file", "video/Missing.mp4"},
      {"a file that is no clip", "video/NotAClip.mp4"},
      {"a name outside the assets", "../video/DemoAd.mp4"},
      {"an absolute path", "/etc/hostname"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The player and log are shared by the cases, so the log is cleared for the count to cover
    // this case alone.
    log.Clear();
    player.clip = c.file ? Clip(c.file) : nullptr;
    player.Play();
    EXPECT_FALSE(player.IsPlaying());
    engine.RunFrames(5);
    EXPECT_EQ(player.CurrentFrame().rgba, nullptr);
    // Neither the frames nor the read of the picture may add a second line to the one from Play.
    EXPECT_EQ(Errors(), 1);
    const std::string label = c.file ? '"' + std::string(c.file) + '"' : "(none)";
    EXPECT_TRUE(log.Contains(LogLevel::Error, "VideoClipPlayer on \"screen\": clip " + label + " cannot be played"));
    EXPECT_EQ(ends, 0);
  }
}

TEST_F(VideoClipPlayerTest, AClipThatDoesNotDecodeGivesOneErrorLineWhenReadAndStops) {
  player.clip = Clip("video/CutShort.mp4");
  player.Play();
  EXPECT_TRUE(player.IsPlaying());  // its header reads: the length is known
  engine.RunFrames(10);
  // The first read is what tries to decode, and its failure stops the player.
  EXPECT_EQ(player.CurrentFrame().rgba, nullptr);
  EXPECT_FALSE(player.IsPlaying());
  // Reading again after the failure must not log it a second time.
  player.CurrentFrame();
  engine.RunFrames(10);
  EXPECT_EQ(Errors(), 1);
  // Stopping on a failure is not reaching the end, so no end event is sent.
  EXPECT_EQ(ends, 0);
}

}  // namespace
}  // namespace engine
