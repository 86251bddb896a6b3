/*
 * Runs VideoDecoder over real clip files, checking what Open reports from the file alone and which
 * picture DecodeUntil leaves in Pixels. The first test walks one decoder forward, back to the
 * start and past the end. The second uses the fixture's files to separate failures in Open from a
 * clip that fails only once decoding begins.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/video/VideoDecoder.h"
#include "tests/engine/video/VideoTestClips.h"

namespace engine {
namespace {

using test::VideoClipFiles;

TEST(VideoDecoder, OpensTheDemoClipReadsItsLengthAndDecodesPicturesThatDiffer) {
  VideoDecoder decoder;
  std::string error;
  ASSERT_TRUE(decoder.Open(test::kDemoClipPath, error)) << error;
  EXPECT_NEAR(decoder.Duration(), 6.0, 0.05);
  EXPECT_EQ(decoder.Width(), 320);
  EXPECT_EQ(decoder.Height(), 180);
  EXPECT_TRUE(decoder.Pixels().empty());  // opening decodes nothing

  ASSERT_TRUE(decoder.DecodeUntil(0.0, error)) << error;
  // Held as a separate vector so the later decodes can be compared with it; 320 x 180 pixels at 4
  // bytes each make 230400 bytes.
  const std::vector<uint8_t> first = decoder.Pixels();
  ASSERT_EQ(first.size(), 320u * 180u * 4u);
  EXPECT_DOUBLE_EQ(decoder.PictureTime(), 0.0);
  EXPECT_EQ(first[3], 255);  // opaque

  ASSERT_TRUE(decoder.DecodeUntil(1.0, error)) << error;
  EXPECT_LE(decoder.PictureTime(), 1.0);
  // With 1/24 s between pictures, the one showing at 1.0 must start after about 0.958.
  EXPECT_GT(decoder.PictureTime(), 1.0 - 1.0 / 24.0 - 1e-6);  // the clip runs at 24 pictures a second
  const std::vector<uint8_t> second = decoder.Pixels();
  size_t changed = 0;
  for (size_t i = 0; i < first.size(); ++i) changed += first[i] != second[i] ? 1 : 0;
  // More than 11520 of the 230400 bytes must differ.
  EXPECT_GT(changed, first.size() / 20) << "the pattern moves";

  // An earlier time starts over from the beginning and finds the same first picture.
  ASSERT_TRUE(decoder.DecodeUntil(0.0, error)) << error;
  EXPECT_EQ(decoder.Pixels(), first);
  // Past the end the last picture stays.
  ASSERT_TRUE(decoder.DecodeUntil(10.0, error)) << error;
  // The last picture starts one picture length before the end, at about 5.958.
  EXPECT_NEAR(decoder.PictureTime(), 6.0 - 1.0 / 24.0, 1e-3);
}

TEST_F(VideoClipFiles, FilesThatAreNoClipDoNotOpenAndACutClipDoesNotDecode) {
  struct Case {
    const char* name;
    std::string path;
  };
  const Case cases[] = {
      {"no path", ""},
      {"a missing file", PathOf("video/Missing.mp4")},
      {"a file that is no container", PathOf("video/NotAClip.mp4")},
      {"a folder", PathOf("video")},
  };
  for (const Case& c : cases) {
    VideoDecoder decoder;
    std::string error;
    EXPECT_FALSE(decoder.Open(c.path, error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    EXPECT_FALSE(decoder.IsOpen()) << c.name;
    EXPECT_DOUBLE_EQ(decoder.Duration(), 0.0) << c.name;
  }

  // The cut file keeps its header and 16 bytes from the start of the mdat box, so the length is
  // still known.
  VideoDecoder cut;
  std::string error;
  ASSERT_TRUE(cut.Open(PathOf("video/CutShort.mp4"), error)) << error;
  EXPECT_NEAR(cut.Duration(), 6.0, 0.05);
  EXPECT_FALSE(cut.DecodeUntil(0.5, error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(cut.Pixels().empty());
}

}  // namespace
}  // namespace engine
