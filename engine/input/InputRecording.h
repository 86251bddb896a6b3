#pragma once
// A run written down so it can be played again exactly: the seed, the start scene, the screen, the
// stored settings at start, and per frame its touches (every finger with its id and phase), its
// real delta when that was not 1/60 s (a window's frames), and the screen size when it changed.
// One JSON object per line: a header, one line per frame that had any of those, and at the end the
// number of frames the run had:
//
//   {"seed":1,"scene":"Level1","screen":[1080,2400],"settings":{"Game_Level_Pref":{"int":2}}}
//   {"f":41,"t":[[0,0,540,960]]}
//   {"f":42,"d":0.0171,"s":[720,1280],"t":[[0,3,540,960]]}
//   {"end":600}
//
// A recording cut short (a killed run) has no end line; it plays to its last frame.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/TouchSource.h"
#include "engine/math/Vec2.h"
#include "engine/settings/SettingValue.h"

namespace engine {

class Input;
class RecordingClock;

struct RecordingHeader {
  uint64_t seed = 1;
  std::string scene;
  int screenWidth = 0;
  int screenHeight = 0;
  std::vector<std::pair<std::string, SettingValue>> settings;
};

// What a recording reads besides the touches. Null members: every frame was 1/60 s, the screen
// never changed size.
struct RecordingInputs {
  TouchSource* touches = nullptr;  // null: a run without touches
  const RecordingClock* clock = nullptr;
  const Input* input = nullptr;
};

// Passes another source's touches through and writes each frame to a file, flushed line by line so
// a killed run keeps what it played. A failed write is kept (Failed(), Error()) and ends the
// writing; the touches still pass through.
class RecordingTouchSource final : public TouchSource {
 public:
  static constexpr int kMaxScreenSide = 32768;
  static constexpr double kMaxFrameDelta = 1.0;

  // Null with `error` set when the file cannot be written (the header is written and flushed here,
  // so a full disk is found before the run).
  static std::unique_ptr<RecordingTouchSource> Create(const std::filesystem::path& file, const RecordingHeader& header,
                                                      RecordingInputs inputs, std::string& error);
  void Poll(uint64_t frame, std::vector<Touch>& out) override;
  // Writes the end line (the run had `frames` frames) and closes the file. False when any write
  // failed.
  bool Finish(uint64_t frames);

  bool Failed() const { return failed_; }
  const std::string& Error() const { return error_; }

 private:
  RecordingTouchSource(std::ofstream out, std::filesystem::path file, RecordingInputs inputs, int width, int height);
  void Write();

  std::ofstream out_;
  std::filesystem::path file_;
  RecordingInputs inputs_;
  int screenWidth_;
  int screenHeight_;
  std::string line_;
  bool failed_ = false;
  bool finished_ = false;
  std::string error_;
};

// Plays a recording back: its touches frame by frame, and (through ReplayClock and the runner) its
// deltas and screen sizes. Loading refuses a recording whose values are out of range rather than
// wrapping them.
class ReplayTouchSource final : public TouchSource {
 public:
  // Null with `error` set (naming the file and line) when the file cannot be read or a value is
  // out of range.
  static std::unique_ptr<ReplayTouchSource> Load(const std::filesystem::path& file, std::string& error);
  const RecordingHeader& Header() const { return header_; }
  // The frame the run ended on: the end line's, else the last frame written.
  uint64_t LastFrame() const;
  bool HasEnd() const { return end_.has_value(); }
  // Frame `frame`'s real delta (1/60 s unless the recording says otherwise).
  double DeltaOf(uint64_t frame) const;
  // The screen size from frame `frame` on, when it changed on that frame.
  std::optional<Vec2Int> ScreenChangeAt(uint64_t frame) const;
  void Poll(uint64_t frame, std::vector<Touch>& out) override;

 private:
  struct Frame {
    std::vector<Touch> touches;
    double delta = 0.0;  // 0: 1/60 s
    std::optional<Vec2Int> screen;
  };
  RecordingHeader header_;
  std::map<uint64_t, Frame> frames_;
  std::optional<uint64_t> end_;
};

}  // namespace engine
