/*
 * Writes a run as lines of JSON and reads it back. On the recording side, Create writes the header
 * and Poll adds a line for each frame with touches. On the replay side, Load parses the whole file
 * into a map keyed by frame number, so its Poll is only a lookup. Both sides must agree on the
 * keys and on the order of a touch's values: index, phase, x, y.
 */
#include "engine/input/InputRecording.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {

using nlohmann::json;

// The key names the stored type, so reading does not have to infer it from how the number is
// written.
json SettingToJson(const SettingValue& v) {
  if (const int* i = std::get_if<int>(&v)) return json{{"int", *i}};
  if (const float* f = std::get_if<float>(&v)) return json{{"float", *f}};
  if (const std::string* s = std::get_if<std::string>(&v)) return json{{"string", *s}};
  return nullptr;
}

SettingValue SettingFromJson(const json& j) {
  if (j.contains("int")) return j.at("int").get<int>();
  if (j.contains("float")) return j.at("float").get<float>();
  if (j.contains("string")) return j.at("string").get<std::string>();
  // Load catches this and reports it with the file and line.
  throw json::other_error::create(501, "a setting needs \"int\", \"float\" or \"string\"", &j);
}

}  // namespace

std::unique_ptr<RecordingTouchSource> RecordingTouchSource::Create(const std::filesystem::path& file,
                                                                   const RecordingHeader& header, TouchSource& inner,
                                                                   std::string& error) {
  std::ofstream out(file, std::ios::trunc);
  if (!out) {
    error = "cannot write the recording " + file.string();
    return nullptr;
  }
  json settings = json::object();
  for (const auto& [key, value] : header.settings) settings[key] = SettingToJson(value);
  const json head{{"seed", header.seed},
                  {"scene", header.scene},
                  {"screen", {header.screenWidth, header.screenHeight}},
                  {"settings", settings}};
  out << head.dump() << '\n';
  // The constructor is private, so make_unique cannot reach it. The recorder keeps only a
  // reference to inner, which must outlive it.
  return std::unique_ptr<RecordingTouchSource>(new RecordingTouchSource(std::move(out), inner));
}

void RecordingTouchSource::Poll(uint64_t frame, std::vector<Touch>& out) {
  inner_.Poll(frame, out);
  if (out.empty()) return;
  // Written by hand: one short line per frame, flushed so a killed run keeps what it played.
  line_.clear();
  // Frame 12 with finger 0 in phase 1 at (5, 7.5) becomes {"f":12,"t":[[0,1,5.0,7.5]]}.
  line_ += "{\"f\":";
  line_ += std::to_string(frame);
  line_ += ",\"t\":[";
  for (size_t i = 0; i < out.size(); ++i) {
    const Touch& t = out[i];
    if (i) line_ += ',';
    // Positions go through json because its dump keeps enough digits to read back the same float,
    // whereas std::to_string stops at six decimals.
    line_ += '[' + std::to_string(t.index) + ',' + std::to_string(static_cast<int>(t.phase)) + ',' +
             json(t.position.x).dump() + ',' + json(t.position.y).dump() + ']';
  }
  line_ += "]}\n";
  out_ << line_;
  out_.flush();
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
  try {
    while (std::getline(in, line)) {
      // Blank lines are counted too, so the number in an error matches the file.
      ++lineNumber;
      if (line.empty()) continue;
      const json j = json::parse(line);
      if (lineNumber == 1) {
        RecordingHeader& h = replay->header_;
        h.seed = j.at("seed").get<uint64_t>();
        h.scene = j.at("scene").get<std::string>();
        h.screenWidth = j.at("screen").at(0).get<int>();
        h.screenHeight = j.at("screen").at(1).get<int>();
        for (auto it = j.at("settings").begin(); it != j.at("settings").end(); ++it) {
          h.settings.emplace_back(it.key(), SettingFromJson(it.value()));
        }
        continue;
      }
      // Two lines for the same frame add up to one list.
      std::vector<Touch>& touches = replay->frames_[j.at("f").get<uint64_t>()];
      for (const json& t : j.at("t")) {
        const int phase = t.at(1).get<int>();
        // Checked before the cast, taking Canceled as the highest phase value.
        if (phase < 0 || phase > static_cast<int>(TouchPhase::Canceled)) throw std::runtime_error("unknown touch phase");
        // The movement stays zero here, since Input::ReadInput works it out from the positions.
        touches.push_back(Touch{t.at(0).get<int>(), static_cast<TouchPhase>(phase),
                                Vec2{t.at(2).get<float>(), t.at(3).get<float>()}, Vec2{}});
      }
    }
  } catch (const std::exception& e) {
    error = file.string() + ":" + std::to_string(lineNumber) + ": " + e.what();
    // One bad line rejects the whole recording; the partly filled replay is destroyed.
    return nullptr;
  }
  if (lineNumber == 0) {
    error = file.string() + ": empty recording";
    return nullptr;
  }
  return replay;
}

void ReplayTouchSource::Poll(uint64_t frame, std::vector<Touch>& out) {
  auto it = frames_.find(frame);
  if (it != frames_.end()) out.insert(out.end(), it->second.begin(), it->second.end());
}

}  // namespace engine
