#pragma once
// Reads WAV files: uncompressed PCM of 8, 16, 24 or 32 bits, or 32-bit float, any rate and any
// number of channels (mixed down to mono). Anything else is refused with a reason.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/audio/SampleData.h"

namespace engine {

// False with the reason in `error` (and `out` untouched) when the bytes are not such a file.
bool DecodeWav(const uint8_t* bytes, std::size_t size, SampleData& out, std::string& error);
bool ReadWavFile(const std::filesystem::path& path, SampleData& out, std::string& error);

}  // namespace engine
