#pragma once
// Reading the JSON files that designers write (scenes, assets): the whole file, with a parse error
// given by line and column and a key given twice in one object refused rather than silently
// dropped.

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// The largest files the readers take, checked before a byte is read. Scenes are written by hand or
// by tools and stay far below theirs (a level is under 50 KiB); data assets get room for prepared
// tables, such as a decal container of 250,000 pixel records (about 10 MiB written compactly).
constexpr std::uintmax_t kMaxSceneFileBytes = std::uintmax_t{16} << 20;
constexpr std::uintmax_t kMaxDataAssetFileBytes = std::uintmax_t{64} << 20;

// The deepest a JSON file may nest objects and lists. The document and the tools over it walk it
// recursively; this bound keeps that within any thread's stack, sanitizers included.
constexpr int kMaxJsonDepth = 512;

// The file's bytes; false when it cannot be opened.
bool ReadTextFile(const std::string& path, std::string& text);

// The file's bytes, refusing a file larger than `maxBytes` before reading it. False with `error`
// set to "no such file", "cannot be read" or "is 2048.0 MiB, more than the 16 MiB <what> may be".
bool ReadTextFileAtMost(const std::string& path, std::uintmax_t maxBytes, std::string_view what, std::string& text,
                        std::string& error);

// "is 2048.0 MiB, more than the 16 MiB <what> may be".
std::string FileTooLarge(std::uintmax_t bytes, std::uintmax_t maxBytes, std::string_view what);

// False with `error` set to "invalid JSON at line L, column C: <what>", naming a key given twice,
// or saying where values nest deeper than kMaxJsonDepth.
bool ParseJsonText(std::string_view text, nlohmann::json& out, std::string& error);

}  // namespace engine
