#pragma once
// Shared by the fuzz targets: a quiet log, a scratch folder of this process's own, and a check that
// stops the run the way a sanitizer does, so libFuzzer keeps the input that broke a property.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "engine/log/Log.h"

namespace fuzz {

// Every line the code under test logs is expected (damaged input is reported); printing them
// would only slow the run down.
inline void QuietLog() { engine::Log::SetConsoleEnabled(false); }

// A folder under the temporary folder, one per process (parallel jobs do not share it), emptied
// when the process ends normally.
inline const std::filesystem::path& ScratchFolder() {
  static const std::filesystem::path folder = [] {
    std::error_code ignored;
    std::filesystem::path base = std::filesystem::temp_directory_path(ignored);
    if (base.empty()) base = "/tmp";
    std::filesystem::path made = base / ("boxing-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(made, ignored);
    std::atexit([] {
      std::error_code ignoredToo;
      std::filesystem::remove_all(ScratchFolder(), ignoredToo);
    });
    return made;
  }();
  return folder;
}

inline void WriteFile(const std::filesystem::path& file, const uint8_t* data, size_t size) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

// A broken property: say which and abort (libFuzzer saves the input as a crash).
#define FUZZ_CHECK(condition)                                                              \
  do {                                                                                     \
    if (!(condition)) {                                                                    \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                        \
    }                                                                                      \
  } while (false)

}  // namespace fuzz
