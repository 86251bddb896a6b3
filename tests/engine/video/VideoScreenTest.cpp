#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/ui/UIImage.h"
#include "engine/video/VideoClipPlayer.h"
#include "engine/video/VideoScreen.h"
#include "tests/engine/video/VideoTestClips.h"

namespace engine {
namespace {

class VideoScreenTest : public test::VideoClipFiles {
 protected:
  LogCapture log;
  Engine engine;
  SceneObject& object = engine.CreateObject("screen");
  VideoClipPlayer& player = object.AddComponent<VideoClipPlayer>();
  UIImage& image = object.AddComponent<UIImage>();
  VideoScreen& screen = object.AddComponent<VideoScreen>();
};

// The picture lands in the texture upside down to the frame (textures run from the bottom row),
// once per new picture, and the image shows it; without a picture the image is off.
TEST_F(VideoScreenTest, EachNewPictureIsCopiedOnceAndShownByTheImage) {
  player.clip = Clip("video/DemoAd.mp4");
  screen.Refresh();
  EXPECT_EQ(screen.Copies(), 0u);
  EXPECT_FALSE(image.Enabled());  // no picture before playing

  player.Play();
  engine.RunFrame();
  screen.Refresh();
  ASSERT_EQ(screen.Copies(), 1u);
  const Texture* picture = screen.Picture();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(image.sprite.Get()->texture.Get(), picture);
  EXPECT_TRUE(image.Enabled());
  const VideoFrame frame = player.CurrentFrame();
  ASSERT_EQ(picture->Width(), frame.width);
  ASSERT_EQ(picture->Height(), frame.height);
  const size_t row = static_cast<size_t>(frame.width) * 4;
  EXPECT_EQ(std::memcmp(picture->Bytes().data(), frame.rgba + (static_cast<size_t>(frame.height) - 1) * row, row), 0)
      << "the texture's bottom row is the frame's last";
  EXPECT_EQ(std::memcmp(picture->Bytes().data() + (static_cast<size_t>(frame.height) - 1) * row, frame.rgba, row), 0);

  screen.Refresh();  // the same picture: nothing copied
  EXPECT_EQ(screen.Copies(), 1u);
  const uint64_t version = picture->Version();
  engine.RunFrames(30);  // half a second: the 24-a-second clip has moved on
  screen.Refresh();
  EXPECT_EQ(screen.Copies(), 2u);
  EXPECT_NE(picture->Version(), version);

  player.Stop();
  screen.Refresh();
  EXPECT_EQ(image.sprite.Get(), nullptr);
  EXPECT_FALSE(image.Enabled());
  EXPECT_TRUE(log.Lines().empty());
}

// Nothing draws headless, so nothing asks for pictures: a whole clip plays without one decode.
TEST_F(VideoScreenTest, HeadlessFramesCopyNothing) {
  player.clip = Clip("video/DemoAd.mp4");
  player.Play();
  engine.RunFrames(400);
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_TRUE(player.PlayedToEnd());
  EXPECT_EQ(screen.Copies(), 0u);
  EXPECT_EQ(player.FrameSerial(), 0u);
}

TEST_F(VideoScreenTest, PlayedToEndOnlyAfterTheClipRanOut) {
  player.clip = Clip("video/DemoAd.mp4");
  player.Play();
  engine.RunFrames(60);
  player.Stop();
  EXPECT_FALSE(player.PlayedToEnd());
  player.Play();
  engine.RunFrames(400);
  EXPECT_TRUE(player.PlayedToEnd());
  player.Play();
  EXPECT_FALSE(player.PlayedToEnd());
  player.Stop();
  player.clip = Clip("video/NotAClip.mp4");
  player.Play();
  EXPECT_FALSE(player.PlayedToEnd());
  EXPECT_EQ(log.Lines().size(), 1u);
}

}  // namespace
}  // namespace engine
