#pragma once
// Clip files for the video tests: an assets folder of the test's own holding the committed demo
// clip, a file that is not a clip, and the demo clip cut short after its header (it opens and
// knows its length, but no picture decodes). The shared asset database points at it while the
// fixture lives.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/asset/AssetDatabase.h"
#include "engine/video/VideoClip.h"

namespace engine::test {

inline const std::string kDemoClipPath = std::string(BOXING_SOURCE_DIR) + "/assets/video/DemoAd.mp4";

inline std::vector<char> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Offset of the first top-level box of `type` in an MP4 file, or the file's size.
inline size_t BoxOffset(const std::vector<char>& bytes, const char* type) {
  size_t at = 0;
  while (at + 8 <= bytes.size()) {
    const auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[at + i])); };
    const uint32_t size = (byte(0) << 24) | (byte(1) << 16) | (byte(2) << 8) | byte(3);
    if (std::string(&bytes[at + 4], 4) == type) return at;
    if (size < 8) break;
    at += size;
  }
  return bytes.size();
}

class VideoClipFiles : public ::testing::Test {
 protected:
  std::filesystem::path root = std::filesystem::path(BOXING_TEST_BINARY_DIR) /
                               ("video-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
  std::string previousRoot;
  std::vector<std::unique_ptr<VideoClip>> clips;

  void SetUp() override {
    std::filesystem::create_directories(root / "video");
    std::filesystem::copy_file(kDemoClipPath, root / "video/DemoAd.mp4",
                               std::filesystem::copy_options::overwrite_existing);
    std::ofstream(root / "video/NotAClip.mp4") << "these bytes are no video container at all\n";
    std::vector<char> bytes = ReadBytes(kDemoClipPath);
    bytes.resize(BoxOffset(bytes, "mdat") + 16);  // the header, then the picture data cut off
    std::ofstream(root / "video/CutShort.mp4", std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    previousRoot = AssetDatabase::Instance().Root();
    AssetDatabase::Instance().SetRoot(root.string());
  }
  void TearDown() override {
    AssetDatabase::Instance().SetRoot(previousRoot);
    std::filesystem::remove_all(root);
  }

  VideoClip* Clip(const std::string& file) {
    auto clip = std::make_unique<VideoClip>();
    clip->file = file;
    return clips.emplace_back(std::move(clip)).get();
  }
  std::string PathOf(const std::string& file) const { return (root / file).string(); }
};

}  // namespace engine::test
