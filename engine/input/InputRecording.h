#pragma once
// A run written down so it can be played again exactly: the seed, the start scene, the screen, the
// stored settings at start, and the touches of every frame. One JSON object per line: a header,
// then one line per frame that had touches.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/TouchSource.h"
#include "engine/settings/SettingValue.h"

namespace engine {

struct RecordingHeader {
  uint64_t seed = 1;
  std::string scene;
  int screenWidth = 0;
  int screenHeight = 0;
  std::vector<std::pair<std::string, SettingValue>> settings;
};

// Passes another source's touches through and writes each frame's to a file.
class RecordingTouchSource final : public TouchSource {
 public:
  // Null with `error` set when the file cannot be written.
  static std::unique_ptr<RecordingTouchSource> Create(const std::filesystem::path& file, const RecordingHeader& header,
                                                      TouchSource& inner, std::string& error);
  void Poll(uint64_t frame, std::vector<Touch>& out) override;

 private:
  RecordingTouchSource(std::ofstream out, TouchSource& inner) : out_(std::move(out)), inner_(inner) {}
  std::ofstream out_;
  TouchSource& inner_;
  std::string line_;
};

// Plays a recording's touches back, frame by frame.
class ReplayTouchSource final : public TouchSource {
 public:
  // Null with `error` set (naming the file and line) when the file cannot be read.
  static std::unique_ptr<ReplayTouchSource> Load(const std::filesystem::path& file, std::string& error);
  const RecordingHeader& Header() const { return header_; }
  uint64_t LastFrame() const { return frames_.empty() ? 0 : frames_.rbegin()->first; }
  void Poll(uint64_t frame, std::vector<Touch>& out) override;

 private:
  RecordingHeader header_;
  std::map<uint64_t, std::vector<Touch>> frames_;
};

}  // namespace engine
