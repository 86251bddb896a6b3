/*
 * Decodes a WAV file held in memory into mono floats. ReadWavFile loads the bytes and DecodeWav
 * walks the chunks, noting the format and where the data lies. Only after the walk does it check
 * the encoding, channels and rate, and then average each frame's channels through SampleAt. The
 * result is built aside and moved out at the end, so a failure leaves the caller's data as it was.
 */
#include "engine/audio/WavFile.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace engine {

namespace {

// The top byte is cast first because shifting a value of 128 or more into bit 31 would not fit an
// int.
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

constexpr uint16_t kPcm = 1;
constexpr uint16_t kFloat = 3;
constexpr uint16_t kExtensible = 0xFFFE;

struct Format {
  uint16_t code = 0;
  uint16_t channels = 0;
  uint32_t rate = 0;
  uint16_t bits = 0;
};

// One sample of one channel as -1..1.
float SampleAt(const uint8_t* p, const Format& f) {
  switch (f.bits) {
    // 8-bit samples are unsigned around 128: 0 gives -1, 128 gives 0.
    case 8: return (static_cast<int>(p[0]) - 128) / 128.0f;
    case 16: return static_cast<int16_t>(U16(p)) / 32768.0f;
    case 24: {
      int32_t v = p[0] | (p[1] << 8) | (p[2] << 16);
      // Extends the sign of the 24-bit value: 0xFFFFFF is 16777215, less 16777216 gives -1.
      if (v & 0x800000) v -= 0x1000000;
      return static_cast<float>(v) / 8388608.0f;
    }
    // DecodeWav lets through only 8, 16, 24 and 32 bits, so this is the 32-bit case, float or
    // integer.
    default: {
      if (f.code == kFloat) {
        float v;
        std::memcpy(&v, p, sizeof v);
        return v != v ? 0.0f : (v > 1.0f ? 1.0f : (v < -1.0f ? -1.0f : v));  // NaN reads as silence
      }
      return static_cast<float>(static_cast<int32_t>(U32(p)) / 2147483648.0);
    }
  }
}

}  // namespace

bool DecodeWav(const uint8_t* bytes, std::size_t size, SampleData& out, std::string& error) {
  if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) {
    error = "not a WAV file (no RIFF/WAVE header)";
    return false;
  }
  Format format;
  bool haveFormat = false;
  const uint8_t* data = nullptr;
  std::size_t dataSize = 0;
  std::size_t at = 12;
  while (at + 8 <= size) {
    const uint8_t* chunk = bytes + at;
    const std::size_t length = U32(chunk + 4);
    const std::size_t body = at + 8;
    // Compared by subtraction, which cannot wrap: the loop condition guarantees that body is at
    // most size.
    if (length > size - body) {
      if (std::memcmp(chunk, "data", 4) != 0) {
        error = "a chunk runs past the end of the file";
        return false;
      }
      dataSize = size - body;  // a truncated recording: keep what is there
      data = bytes + body;
      break;
    }
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      if (length < 16) {
        error = "the format chunk is too short";
        return false;
      }
      format.code = U16(bytes + body);
      format.channels = U16(bytes + body + 2);
      format.rate = U32(bytes + body + 4);
      format.bits = U16(bytes + body + 14);
      // The extensible format keeps the actual code in the first two bytes of its sub-format, at
      // offset 24, hence the 26 bytes needed.
      if (format.code == kExtensible && length >= 26) format.code = U16(bytes + body + 24);
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      // The walk goes on, so the format chunk may also come after the data; of several data chunks
      // the last one counts.
      data = bytes + body;
      dataSize = length;
    }
    // A chunk of 5 bytes is followed by one pad byte, so the next header starts 6 bytes after the
    // body.
    at = body + length + (length & 1);  // chunks are padded to even sizes
  }
  if (!haveFormat) {
    error = "no format chunk";
    return false;
  }
  if (!data) {
    error = "no data chunk";
    return false;
  }
  const bool pcm = format.code == kPcm && (format.bits == 8 || format.bits == 16 || format.bits == 24 || format.bits == 32);
  const bool flt = format.code == kFloat && format.bits == 32;
  if (!pcm && !flt) {
    error = "unsupported encoding (format " + std::to_string(format.code) + ", " + std::to_string(format.bits) +
            " bits): only PCM and 32-bit float are read";
    return false;
  }
  if (format.channels == 0 || format.channels > 16) {
    error = "unsupported channel count " + std::to_string(format.channels);
    return false;
  }
  if (format.rate < 1000 || format.rate > 384000) {
    error = "unsupported sample rate " + std::to_string(format.rate);
    return false;
  }
  // The checks above keep this between 1 and 64 bytes, so the division below is never by zero.
  const std::size_t frameBytes = static_cast<std::size_t>(format.bits / 8) * format.channels;
  // A partial frame at the end is dropped: 10 bytes of 16-bit stereo make 2 frames.
  const std::size_t frames = dataSize / frameBytes;
  SampleData decoded;
  decoded.rate = static_cast<int>(format.rate);
  decoded.samples.resize(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    const uint8_t* frame = data + i * frameBytes;
    float sum = 0.0f;
    for (int c = 0; c < format.channels; ++c) sum += SampleAt(frame + c * (format.bits / 8), format);
    // Averaging instead of summing keeps the mix within -1..1: 0.5 and -0.25 give 0.125.
    decoded.samples[i] = sum / format.channels;
  }
  out = std::move(decoded);
  return true;
}

bool ReadWavFile(const std::filesystem::path& path, SampleData& out, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path.string();
    return false;
  }
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!DecodeWav(bytes.data(), bytes.size(), out, error)) {
    error = path.string() + ": " + error;
    return false;
  }
  return true;
}

}  // namespace engine
