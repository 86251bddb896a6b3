/*
 * Builds WAV files byte by byte in memory and checks what the decoder makes of them, then loads
 * the game's real sounds through the asset database. Small helpers append little-endian numbers
 * and chunk tags, and one function assembles them into a whole file whose format fields each test
 * chooses. Decoding fills a rate and mono float samples between -1 and 1, or returns false with a
 * reason and leaves the output as it was.
 */
#include "engine/audio/WavFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/asset/AssetDatabase.h"
#include "engine/audio/SoundClip.h"

namespace engine {
namespace {

// Lowest byte first, as WAV requires: 0x01020304 is stored as 04 03 02 01.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& b, uint16_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void PutTag(std::vector<uint8_t>& b, const char* tag) {
  for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(tag[i]));
}

// A WAV file of the given format around `data`; `declaredData` overrides the data chunk's size.
std::vector<uint8_t> Wav(uint16_t code, uint16_t channels, uint32_t rate, uint16_t bits, const std::vector<uint8_t>& data,
                         long declaredData = -1) {
  std::vector<uint8_t> b;
  PutTag(b, "RIFF");
  Put32(b, static_cast<uint32_t>(36 + data.size()));
  PutTag(b, "WAVE");
  PutTag(b, "LIST");  // a chunk of another kind, odd-sized and padded, comes first
  // Declares 3 bytes although 4 follow, since chunks are padded to an even length. A reader that
  // forgets the pad byte misses the "fmt " tag after it.
  Put32(b, 3);
  for (uint8_t c : {'a', 'b', 'c', '\0'}) b.push_back(c);
  PutTag(b, "fmt ");
  Put32(b, 16);
  Put16(b, code);
  Put16(b, channels);
  Put32(b, rate);
  // Bytes per second, then below bytes per frame: 44100 Hz stereo at 16 bits gives 176400 and 4.
  Put32(b, rate * channels * bits / 8);
  Put16(b, static_cast<uint16_t>(channels * bits / 8));
  Put16(b, bits);
  PutTag(b, "data");
  // Any value from 0 up replaces the true size, so a test can announce more data than the file
  // has.
  Put32(b, declaredData >= 0 ? static_cast<uint32_t>(declaredData) : static_cast<uint32_t>(data.size()));
  for (uint8_t v : data) b.push_back(v);
  return b;
}

std::vector<uint8_t> Int16s(std::initializer_list<int16_t> values) {
  std::vector<uint8_t> b;
  // The cast keeps the bit pattern of negative values: -32768 becomes 0x8000, stored as 00 80.
  for (int16_t v : values) Put16(b, static_cast<uint16_t>(v));
  return b;
}

TEST(WavFile, DecodesPcmAndFloatToMonoAtTheFilesRate) {
  SampleData out;
  std::string error;
  // Samples are divided by 32768, so 16384 gives 0.5 and -32768 gives exactly -1.
  const auto mono = Wav(1, 1, 22050, 16, Int16s({0, 16384, -32768}));
  ASSERT_TRUE(DecodeWav(mono.data(), mono.size(), out, error)) << error;
  EXPECT_EQ(out.rate, 22050);
  EXPECT_EQ(out.samples, (std::vector<float>{0.0f, 0.5f, -1.0f}));

  // Stereo frames are mixed down: (L + R) / 2.
  const auto stereo = Wav(1, 2, 44100, 16, Int16s({16384, 0, -16384, -16384}));
  ASSERT_TRUE(DecodeWav(stereo.data(), stereo.size(), out, error)) << error;
  EXPECT_EQ(out.rate, 44100);
  // The first frame is (0.5 + 0) / 2 = 0.25, the second (-0.5 - 0.5) / 2 = -0.5.
  EXPECT_EQ(out.samples, (std::vector<float>{0.25f, -0.5f}));

  // Eight-bit samples are unsigned with silence at 128: (192 - 128) / 128 = 0.5, and 0 gives -1.
  const auto eightBit = Wav(1, 1, 8000, 8, {128, 192, 0});
  ASSERT_TRUE(DecodeWav(eightBit.data(), eightBit.size(), out, error)) << error;
  EXPECT_EQ(out.samples, (std::vector<float>{0.0f, 0.5f, -1.0f}));

  std::vector<uint8_t> floats(8);
  const float f[2] = {0.25f, 3.0f};  // out of range is clamped
  std::memcpy(floats.data(), f, 8);
  // Format code 3 marks IEEE float samples, where code 1 is integer PCM.
  const auto flt = Wav(3, 1, 48000, 32, floats);
  ASSERT_TRUE(DecodeWav(flt.data(), flt.size(), out, error)) << error;
  EXPECT_EQ(out.samples, (std::vector<float>{0.25f, 1.0f}));
}

TEST(WavFile, ATruncatedDataChunkKeepsTheWholeFramesThatAreThere) {
  // The header claims 1000 bytes but five are there. 0x4000 and 0x2000 decode to 0.5 and 0.25, and
  // the lone fifth byte is half a sample, so it is dropped.
  const auto bytes = Wav(1, 1, 22050, 16, {0x00, 0x40, 0x00, 0x20, 0x01}, 1000);
  SampleData out;
  std::string error;
  ASSERT_TRUE(DecodeWav(bytes.data(), bytes.size(), out, error)) << error;
  EXPECT_EQ(out.samples, (std::vector<float>{0.5f, 0.25f}));
}

TEST(WavFile, RefusesWhatItCannotReadWithAReasonAndLeavesTheOutputAlone) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  std::vector<uint8_t> noData = Wav(1, 1, 22050, 16, {});
  // With no samples the file ends in the chunk's tag and size, 4 bytes each, so cutting 8 removes
  // just that header.
  noData.resize(noData.size() - 8);  // drop the data chunk's header
  const Case cases[] = {
      {"not RIFF", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "not a WAV file"},
      {"compressed", Wav(2, 1, 22050, 4, Int16s({1})), "unsupported encoding"},
      {"no channels", Wav(1, 0, 22050, 16, Int16s({1})), "unsupported channel count"},
      {"absurd rate", Wav(1, 1, 5, 16, Int16s({1})), "unsupported sample rate"},
      {"no data", noData, "no data chunk"},
  };
  for (const Case& c : cases) {
    SampleData out;
    // A marker value that must still be there after the failed decode.
    out.samples = {0.125f};
    std::string error;
    EXPECT_FALSE(DecodeWav(c.bytes.data(), c.bytes.size(), out, error)) << c.what;
    // Looks for the reason inside the message, so the text around it may vary.
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(out.samples, std::vector<float>{0.125f}) << c.what;
  }
}

TEST(WavFile, TheGamesSoundAssetsLoadAsShortMonoClips) {
  AssetDatabase& db = AssetDatabase::Instance();
  const std::string previousRoot = db.Root();
  db.SetRoot(BOXING_SOURCE_DIR "/assets");
  for (const char* name : {"Punch", "Hit", "KnockOut", "LevelComplete", "Music"}) {
    SoundClip* clip = db.Get<SoundClip>(std::string("sounds/") + name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_EQ(clip->Name(), name);
    // The samples are loaded before the frequency and length are read.
    ASSERT_TRUE(clip->LoadAudioData()) << name;
    EXPECT_EQ(clip->Frequency(), 22050) << name;
    EXPECT_GT(clip->Length(), 0.1f) << name;
    EXPECT_LE(clip->Length(), 4.0f) << name;
  }
  db.SetRoot(previousRoot);
}

}  // namespace
}  // namespace engine
