/*
 * Writes a run's input as lines of JSON and reads it back. When recording, Create writes the
 * header, Poll forwards the wrapped source's touches and adds a line for a frame that differs from
 * the defaults, and Finish adds the end line. When replaying, Load checks the whole file into a
 * map keyed by frame number, which Poll, DeltaOf and ScreenChangeAt then look up. The Read helpers
 * throw on a bad value, and Load turns that into an error text naming the file and line.
 */
#include "engine/input/InputRecording.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/StdCompat.h"
#include "engine/input/Input.h"
#include "engine/input/RecordedClock.h"

namespace engine {
namespace {

using nlohmann::json;

// Shared by both directions: the recorder leaves out a delta equal to this, and DeltaOf fills it
// in again. Changing it would alter the timing of recordings already written.
constexpr double kNominalDelta = 1.0 / 60.0;

json SettingToJson(const SettingValue& v) {
  if (const int* i = std::get_if<int>(&v)) return json{{"int", *i}};
  // As a double: the float's exact value, so it reads back as the same float.
  if (const float* f = std::get_if<float>(&v)) return json{{"float", static_cast<double>(*f)}};
  if (const std::string* s = std::get_if<std::string>(&v)) return json{{"string", *s}};
  // An unset value gives JSON null, which ReadSetting refuses; Create therefore leaves such
  // settings out.
  return nullptr;
}

[[noreturn]] void Refuse(const std::string& why) { throw std::runtime_error(why); }

uint64_t ReadUnsigned(const json& j, const char* what) {
  // The JSON parser stores only whole numbers without a minus sign as unsigned, so -1 and 1.0 are
  // both refused here.
  if (!j.is_number_unsigned()) Refuse(std::string(what) + " must be a whole number of at least 0, got " + j.dump());
  return j.get<uint64_t>();
}

int ReadInt(const json& j, const char* what) {
  // Unsigned values are tested first because is_number_integer is true for them too. Read as
  // int64_t, 18446744073709551615 would wrap to -1 and pass the range test.
  const bool fits = j.is_number_unsigned()
                        ? j.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max())
                        : j.is_number_integer() && j.get<int64_t>() >= std::numeric_limits<int>::min() &&
                              j.get<int64_t>() <= std::numeric_limits<int>::max();
  if (!fits) Refuse(std::string(what) + " must be a whole number that fits an int, got " + j.dump());
  return j.get<int>();
}

float ReadFloat(const json& j, const char* what) {
  if (!j.is_number()) Refuse(std::string(what) + " must be a number, got " + j.dump());
  const double d = j.get<double>();
  // Checked while still a double, since converting a value outside float's range is undefined
  // behaviour.
  if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
    Refuse(std::string(what) + " is beyond a float's range: " + j.dump());
  }
  return static_cast<float>(d);
}

Vec2Int ReadScreen(const json& j) {
  if (!j.is_array() || j.size() != 2) Refuse("a screen is [width, height], got " + j.dump());
  const int w = ReadInt(j.at(0), "the screen width");
  const int h = ReadInt(j.at(1), "the screen height");
  const int most = RecordingTouchSource::kMaxScreenSide;
  if (w < 1 || h < 1 || w > most || h > most) {
    Refuse("the screen " + std::to_string(w) + "x" + std::to_string(h) + " is out of range (1 to " +
           std::to_string(most) + " pixels a side)");
  }
  return {w, h};
}

SettingValue ReadSetting(const std::string& key, const json& j) {
  const std::string what = "the setting \"" + key + "\"";
  // Exactly one key is allowed, so {"int":1,"float":2} is refused instead of one of the two being
  // picked silently.
  if (!j.is_object() || j.size() != 1) Refuse(what + " needs one of \"int\", \"float\" or \"string\"");
  if (j.contains("int")) return ReadInt(j.at("int"), what.c_str());
  if (j.contains("float")) return ReadFloat(j.at("float"), what.c_str());
  if (j.contains("string") && j.at("string").is_string()) return j.at("string").get<std::string>();
  Refuse(what + " needs one of \"int\", \"float\" or \"string\"");
}

// A missing key needs no test of its own: at() throws, and Load reports it like the other
// refusals.
void ReadHeader(const json& j, RecordingHeader& h) {
  if (!j.is_object()) Refuse("the first line must be the recording's header");
  h.seed = ReadUnsigned(j.at("seed"), "the seed");
  if (!j.at("scene").is_string() || j.at("scene").get<std::string>().empty()) Refuse("the scene must be a name");
  h.scene = j.at("scene").get<std::string>();
  const Vec2Int screen = ReadScreen(j.at("screen"));
  h.screenWidth = screen.x;
  h.screenHeight = screen.y;
  const json& settings = j.at("settings");
  if (!settings.is_object()) Refuse("the settings must be an object");
  for (auto it = settings.begin(); it != settings.end(); ++it) h.settings.emplace_back(it.key(), ReadSetting(it.key(), it.value()));
}

// Appends numbers without allocating once the line has grown to its usual size.
template <class N>
void Append(std::string& line, N value) {
  char buffer[32];
  const auto [end, ec] = engine::compat::to_chars(buffer, buffer + sizeof buffer, value);
  // 32 characters hold any 64-bit integer and any double in shortest form (at most 24). If the
  // conversion fails, nothing is appended.
  line.append(buffer, ec == std::errc() ? end : buffer);
}

}  // namespace

RecordingTouchSource::RecordingTouchSource(std::ofstream out, std::filesystem::path file, RecordingInputs inputs,
                                           int width, int height)
    : out_(std::move(out)), file_(std::move(file)), inputs_(inputs), screenWidth_(width), screenHeight_(height) {
  line_.reserve(1024);
}

std::unique_ptr<RecordingTouchSource> RecordingTouchSource::Create(const std::filesystem::path& file,
                                                                   const RecordingHeader& header, RecordingInputs inputs,
                                                                   std::string& error) {
  std::ofstream out(file, std::ios::trunc);
  if (!out) {
    error = "cannot write the recording " + file.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  json settings = json::object();
  for (const auto& [key, value] : header.settings) {
    if (!std::holds_alternative<std::monostate>(value)) settings[key] = SettingToJson(value);
  }
  const json head{{"seed", header.seed},
                  {"scene", header.scene},
                  {"screen", {header.screenWidth, header.screenHeight}},
                  {"settings", settings}};
  out << head.dump() << '\n';
  // Flushed before the test because a buffered write may not show its error until the data is
  // handed to the system.
  out.flush();
  if (!out) {
    error = "cannot write the recording " + file.string() + ": " + std::strerror(errno);
    return nullptr;
  }
  return std::unique_ptr<RecordingTouchSource>(
      new RecordingTouchSource(std::move(out), file, inputs, header.screenWidth, header.screenHeight));
}

void RecordingTouchSource::Poll(uint64_t frame, std::vector<Touch>& out) {
  // Forwarding comes before the failed and finished test, so the game keeps getting its touches
  // after recording has stopped.
  if (inputs_.touches) inputs_.touches->Poll(frame, out);
  if (failed_ || finished_) return;
  const double delta = inputs_.clock ? inputs_.clock->LastDelta() : kNominalDelta;
  // An exact comparison on purpose: a delta that differs only in its last bit is still written, so
  // the replay steps by the same amount.
  const bool ownDelta = delta != kNominalDelta;
  bool resized = false;
  if (inputs_.input && (inputs_.input->ScreenWidth() != screenWidth_ || inputs_.input->ScreenHeight() != screenHeight_)) {
    // The new size becomes the one to compare with, so a resize is written once, on the frame
    // where it is first seen.
    screenWidth_ = inputs_.input->ScreenWidth();
    screenHeight_ = inputs_.input->ScreenHeight();
    resized = true;
  }
  // A frame with nothing to tell leaves a gap in the numbering, which replay reads as no touches,
  // the nominal delta and an unchanged screen.
  if (out.empty() && !ownDelta && !resized) return;

  // Written by hand, one short line per frame. Floats are written as the doubles they convert to,
  // which read back as the same floats; doubles in their shortest exact form.
  line_.clear();
  line_ += "{\"f\":";
  Append(line_, frame);
  if (ownDelta) {
    line_ += ",\"d\":";
    Append(line_, delta);
  }
  if (resized) {
    line_ += ",\"s\":[";
    Append(line_, screenWidth_);
    line_ += ',';
    Append(line_, screenHeight_);
    line_ += ']';
  }
  if (!out.empty()) {
    line_ += ",\"t\":[";
    for (size_t i = 0; i < out.size(); ++i) {
      const Touch& t = out[i];
      if (i) line_ += ',';
      line_ += '[';
      Append(line_, t.index);
      line_ += ',';
      // The phase is stored as its enumerator's number, so reordering TouchPhase would change the
      // meaning of existing recordings.
      Append(line_, static_cast<int>(t.phase));
      line_ += ',';
      Append(line_, static_cast<double>(t.position.x));
      line_ += ',';
      Append(line_, static_cast<double>(t.position.y));
      line_ += ']';
    }
    line_ += ']';
  }
  line_ += "}\n";
  Write();
}

void RecordingTouchSource::Write() {
  out_.write(line_.data(), static_cast<std::streamsize>(line_.size()));
  out_.flush();
  if (!out_) {
    // Once set, this makes Poll and Finish skip further writes, so the first error text is kept.
    failed_ = true;
    error_ = "the recording " + file_.string() + " could not be written: " + std::strerror(errno);
  }
}

bool RecordingTouchSource::Finish(uint64_t frames) {
  // A repeated call writes nothing and returns the first call's result.
  if (finished_) return !failed_;
  if (!failed_) {
    line_.clear();
    line_ += "{\"end\":";
    Append(line_, frames);
    line_ += "}\n";
    Write();
  }
  finished_ = true;
  out_.close();
  // Closing can fail even after a good flush, so the stream is tested once more, unless an earlier
  // error is already held.
  if (!failed_ && out_.fail()) {
    failed_ = true;
    error_ = "the recording " + file_.string() + " could not be closed: " + std::strerror(errno);
  }
  return !failed_;
}

std::unique_ptr<ReplayTouchSource> ReplayTouchSource::Load(const std::filesystem::path& file, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = "cannot read the recording " + file.string();
    return nullptr;
  }
  auto replay = std::unique_ptr<ReplayTouchSource>(new ReplayTouchSource());
  std::string line;
  int lineNumber = 0;
  bool headerRead = false;
  uint64_t lastFrame = 0;
  // One handler covers malformed JSON, missing keys, wrong types and Refuse. A failure at any line
  // discards the whole replay, so a caller never gets half a recording.
  try {
    while (std::getline(in, line)) {
      ++lineNumber;
      // Blank lines are skipped but still counted, which keeps the line number in an error right.
      if (line.empty()) continue;
      const json j = json::parse(line);
      if (!headerRead) {
        ReadHeader(j, replay->header_);
        headerRead = true;
        continue;
      }
      if (replay->end_) Refuse("nothing may follow the end line");
      if (!j.is_object()) Refuse("a frame line must be an object");
      if (j.contains("end")) {
        const uint64_t end = ReadUnsigned(j.at("end"), "the end");
        // The end may equal the last frame: after frame 42, an end of 42 is accepted and 41 is
        // refused.
        if (end < lastFrame) Refuse("the end comes before the last frame written");
        replay->end_ = end;
        continue;
      }
      const uint64_t f = ReadUnsigned(j.at("f"), "the frame");
      // lastFrame starts at 0, so the lowest frame number accepted is 1.
      if (f <= lastFrame) Refuse("frames must come in order, each once");
      lastFrame = f;
      // Creates the entry even when the line holds nothing but "f"; its delta then stays 0, which
      // DeltaOf reads as nominal.
      Frame& frame = replay->frames_[f];
      if (j.contains("d")) {
        const json& d = j.at("d");
        if (!d.is_number() || !(d.get<double>() > 0.0) || d.get<double>() > RecordingTouchSource::kMaxFrameDelta) {
          Refuse("a frame's delta must be above 0 and at most " + std::to_string(RecordingTouchSource::kMaxFrameDelta) +
                 " s, got " + d.dump());
        }
        frame.delta = d.get<double>();
      }
      if (j.contains("s")) frame.screen = ReadScreen(j.at("s"));
      if (j.contains("t")) {
        for (const json& t : j.at("t")) {
          if (!t.is_array() || t.size() != 4) Refuse("a touch is [id, phase, x, y], got " + t.dump());
          const int phase = ReadInt(t.at(1), "a touch phase");
          // Checked before the cast below, so replay can't hand out a phase past Canceled.
          if (phase < 0 || phase > static_cast<int>(TouchPhase::Canceled)) Refuse("unknown touch phase " + t.at(1).dump());
          frame.touches.push_back(Touch{ReadInt(t.at(0), "a finger id"), static_cast<TouchPhase>(phase),
                                        Vec2{ReadFloat(t.at(2), "a touch's x"), ReadFloat(t.at(3), "a touch's y")},
                                        Vec2{}});
        }
      }
    }
  } catch (const std::exception& e) {
    error = file.string() + ":" + std::to_string(lineNumber) + ": " + e.what();
    return nullptr;
  }
  // Reached with no header when the file has no lines or only blank ones.
  if (!headerRead) {
    error = file.string() + ": empty recording";
    return nullptr;
  }
  return replay;
}

uint64_t ReplayTouchSource::LastFrame() const {
  if (end_) return *end_;
  // The map is ordered by frame, so its last key is the highest; a recording with only a header
  // gives 0.
  return frames_.empty() ? 0 : frames_.rbegin()->first;
}

double ReplayTouchSource::DeltaOf(uint64_t frame) const {
  const auto it = frames_.find(frame);
  // Both a frame without an entry and an entry whose line had no "d" fall back to the nominal
  // delta.
  return it == frames_.end() || it->second.delta <= 0.0 ? kNominalDelta : it->second.delta;
}

std::optional<Vec2Int> ReplayTouchSource::ScreenChangeAt(uint64_t frame) const {
  const auto it = frames_.find(frame);
  // Also empty for a frame that has an entry but no resize, so the caller keeps the size it had.
  return it == frames_.end() ? std::nullopt : it->second.screen;
}

void ReplayTouchSource::Poll(uint64_t frame, std::vector<Touch>& out) {
  auto it = frames_.find(frame);
  // Adds to what `out` already holds and leaves the stored frame as it was, so the same frame can
  // be polled again with the same result.
  if (it != frames_.end()) out.insert(out.end(), it->second.touches.begin(), it->second.touches.end());
}

}  // namespace engine
