/*
 * Converts an event to a line of JSON text and back. The two directions must agree on the same
 * five keys: decoding takes them all as required and checks their kinds before it fills the event.
 */
#include "engine/analytics/AnalyticsEvent.h"

#include <nlohmann/json.hpp>

namespace engine {

std::string EncodeAnalyticsEvent(const AnalyticsEvent& e) {
  nlohmann::ordered_json j;
  j["event"] = e.event;
  j["level"] = e.level;
  // A missing score is written as null, not left out, because decoding rejects a line without the
  // key.
  j["score"] = e.score ? nlohmann::ordered_json(*e.score) : nlohmann::ordered_json(nullptr);
  j["time"] = e.time;
  j["run"] = e.run;
  return j.dump();
}

AnalyticsEvent DecodeAnalyticsEvent(const std::string& line, const std::string& where) {
  // The false argument turns a syntax error into a discarded value, so the caller gets
  // AnalyticsReadError and not the library's own exception.
  const nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
  if (j.is_discarded() || !j.is_object()) throw AnalyticsReadError(where + ": not a JSON object");
  auto need = [&](const char* key) -> const nlohmann::json& {
    auto it = j.find(key);
    if (it == j.end()) throw AnalyticsReadError(where + ": missing \"" + key + "\"");
    return *it;
  };
  AnalyticsEvent e;
  const nlohmann::json& event = need("event");
  const nlohmann::json& level = need("level");
  const nlohmann::json& score = need("score");
  const nlohmann::json& time = need("time");
  const nlohmann::json& run = need("run");
  if (!event.is_string() || !level.is_number_integer() || !(score.is_null() || score.is_number_integer()) ||
      !time.is_number() || !run.is_string())
    throw AnalyticsReadError(where + ": a value of the wrong kind");
  e.event = event.get<std::string>();
  e.level = level.get<int>();
  if (!score.is_null()) e.score = score.get<int>();
  e.time = time.get<double>();
  e.run = run.get<std::string>();
  return e;
}

}  // namespace engine
